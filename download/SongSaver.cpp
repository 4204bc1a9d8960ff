#include "download/SongSaver.h"

#include <exception>
#include <optional>

#include "download/AudioStart.h"
#include "download/BodyUse.h"
#include "download/PartFile.h"
#include "platform/net/InternetException.h"
#include "platform/net/StreamTransfer.h"
#include "platform/net/TransferStop.h"

namespace download {
namespace {

// One attempt's answer, written to the .part file as it arrives. Nothing may be thrown through
// libcurl, so a failure to write is kept and raised once the transfer has returned.
class PartSink : public net::StreamSink {
public:
    PartSink(PartFile& part, SaveObserver& observer, int place) : m_part(part), m_observer(observer), m_place(place) {}

    bool Head(const net::StreamHead& head) override
    {
        m_decision = DecideBodyUse(m_part.Size(), head);
        return Guarded([&] {
            if (m_decision.startOver)
                m_part.Clear();
            if (m_decision.use == BodyUse::Refuse || m_decision.use == BodyUse::AlreadyWhole)
                return false;
            if (m_decision.use == BodyUse::FromStart)
                m_part.Clear();
            m_etag = head.etag;
            m_observer.FileLength(m_place, m_decision.total, m_part.Size());
            return true;
        });
    }

    bool Body(std::string_view bytes) override
    {
        return Guarded([&] {
            if (m_part.Size() == 0 && m_start.size() < kAudioStartBytes) {
                // The first bytes decide whether this is the file at all, before any is kept.
                const std::size_t taken = std::min(bytes.size(), kAudioStartBytes - m_start.size());
                m_start.append(bytes.substr(0, taken));
                bytes.remove_prefix(taken);
                if (m_start.size() < kAudioStartBytes)
                    return true;
                if (!LooksLikeAudio(m_start)) {
                    m_decision = {BodyUse::Refuse, 0, "the server sent something other than an MP3 file", false};
                    return false;
                }
                Write(m_start);
            }
            Write(bytes);
            return true;
        });
    }

    const BodyDecision& Decision() const { return m_decision; }
    const std::string& ETag() const { return m_etag; }
    void RethrowFailure() const
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    template <typename Step>
    bool Guarded(Step step)
    {
        try {
            return step();
        } catch (...) {
            m_failure = std::current_exception();
            return false;
        }
    }

    void Write(std::string_view bytes)
    {
        if (bytes.empty())
            return;
        m_part.Append(bytes);
        m_observer.Received(bytes.size());
    }

    PartFile& m_part;
    SaveObserver& m_observer;
    int m_place;
    BodyDecision m_decision;
    std::string m_etag;
    std::string m_start;  // the first bytes of a file written from its start, until they are judged
    std::exception_ptr m_failure;
};

// Whether the kept bytes are the whole file: the announced length, and audio from the first byte.
std::optional<std::string> WhatIsWrong(PartFile& part, std::uint64_t total)
{
    if (part.Size() != total)
        return "the file ended at " + std::to_string(part.Size()) + " of " + std::to_string(total) + " bytes";
    if (!LooksLikeAudio(part.FirstBytes(kAudioStartBytes)))
        return std::string("the file is not an MP3 file");
    return std::nullopt;
}

}  // namespace

void InterruptSaving()
{
    net::StopTransfers();
}

bool SavingInterrupted()
{
    return net::TransfersStopped();
}

SaveResult SaveSong(const SongFile& song, const SavePolicy& policy, SaveObserver& observer)
{
    std::error_code ignored;
    if (!policy.force && std::filesystem::exists(song.path, ignored)) {
        observer.Ended(song.place, true);
        return {true, false, {}};
    }
    PartFile part(song.path);
    std::string etag;  // the file's validator once an answer gave one: a resumed piece must belong to it
    std::string reason;
    for (int attempt = 1; attempt <= policy.attempts; ++attempt) {
        if (attempt > 1) {
            observer.Retrying(song.place, attempt);
            if (policy.beforeRetry && !policy.beforeRetry(attempt))
                break;
        }
        if (net::TransfersStopped())
            throw Interrupted();
        PartSink sink(part, observer, song.place);
        try {
            const net::StreamEnd end = net::Stream({song.link, part.Size(), etag}, sink);
            sink.RethrowFailure();
            if (end == net::StreamEnd::Refused && sink.Decision().use == BodyUse::Refuse) {
                reason = sink.Decision().reason;
                continue;
            }
        } catch (const CInternetException& error) {
            if (net::TransfersStopped())
                throw Interrupted();
            sink.RethrowFailure();
            reason = error.what();
            etag = sink.ETag().empty() ? etag : sink.ETag();
            continue;
        }
        etag = sink.ETag().empty() ? etag : sink.ETag();
        if (const auto wrong = WhatIsWrong(part, sink.Decision().total)) {
            reason = *wrong;
            // Too short, the rest may follow; too long or not audio, nothing kept can be the file's.
            if (part.Size() >= sink.Decision().total)
                part.Clear();
            continue;
        }
        part.Finish();
        observer.Ended(song.place, true);
        return {true, true, {}};
    }
    observer.Ended(song.place, false);
    return {false, true, reason};
}

}  // namespace download
