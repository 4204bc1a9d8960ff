#include "download/SongSaver.h"

#include <cerrno>
#include <exception>
#include <memory>
#include <optional>

#include "attempts/Attempts.h"
#include "download/AudioStart.h"
#include "download/BodyUse.h"
#include "download/NameUnusable.h"
#include "download/PartFile.h"
#include "download/ResumeRecord.h"
#include "download/RetryAfter.h"
#include "download/SaveError.h"
#include "download/SongMark.h"
#include "text/Utf8Path.h"
#include "messages/ExplainedError.h"
#include "messages/Translate.h"
#include "platform/net/InternetException.h"
#include "platform/net/StreamTransfer.h"
#include "platform/net/TransferStop.h"

namespace download {
namespace {

// What is known of the file whose bytes the .part holds: its validator, and its length when an
// answer of this run told it.
struct KeptFile {
    std::string validator;
    std::optional<std::uint64_t> total{};
};

// One attempt's answer, written to the .part file as it arrives. Nothing may be thrown through
// libcurl, so a failure to write is kept and raised once the transfer has returned.
class PartSink : public net::StreamSink {
public:
    PartSink(PartFile& part, const SongFile& song, const SavePolicy& policy, const KeptFile& kept,
             SaveObserver& observer)
        : m_part(part), m_song(song), m_policy(policy), m_kept(kept), m_observer(observer), m_offset(part.Size())
    {
    }

    bool Head(const net::StreamHead& head) override
    {
        m_decision = DecideBodyUse(m_offset, head, m_kept.validator, m_kept.total);
        if (head.status == 429 || head.status == 503)
            m_retryAfter = ParseRetryAfter(head.retryAfter, std::chrono::system_clock::now());
        return Guarded([&] {
            if (m_decision.startOver)
                m_part.Clear();
            if (m_decision.use == BodyUse::Refuse || m_decision.use == BodyUse::AlreadyWhole)
                return false;
            if (m_decision.use == BodyUse::FromStart)
                m_offset = 0;
            if (m_decision.total && RefuseForSize(*m_decision.total))
                return false;
            if (m_decision.use == BodyUse::FromStart)
                StartOver(ValidatorOf(head));
            m_observer.FileLength(m_song.place, m_decision.total, m_part.Size());
            return true;
        });
    }

    bool Body(std::string_view bytes) override
    {
        return Guarded([&] {
            m_received += bytes.size();
            if (m_offset + m_received > m_policy.maxFileBytes) {
                GiveUp(GrewTooLarge(m_policy.maxFileBytes));
                m_part.Remove();
                return false;
            }
            if (m_part.Size() == 0 && m_start.size() < kAudioStartBytes) {
                // The first bytes decide whether this is the file at all, before any is kept.
                const std::size_t taken = std::min(bytes.size(), kAudioStartBytes - m_start.size());
                m_start.append(bytes.substr(0, taken));
                bytes.remove_prefix(taken);
                if (m_start.size() < kAudioStartBytes)
                    return true;
                if (!LooksLikeAudio(m_start)) {
                    m_decision = {.use = BodyUse::Refuse,
                                  .reason = messages::Tr("the server sent something other than an MP3 file")};
                    return false;
                }
                Write(m_start);
            }
            Write(bytes);
            return true;
        });
    }

    const BodyDecision& Decision() const { return m_decision; }
    // What is known of the file the .part holds once this answer is in.
    KeptFile Kept() const
    {
        const bool written = m_decision.use == BodyUse::FromStart || m_decision.use == BodyUse::Append;
        return {m_newValidator.value_or(m_kept.validator), written ? m_decision.total : m_kept.total};
    }
    // True when the file can never be saved: another attempt would fail the same way.
    bool GaveUp() const { return m_gaveUp; }
    // The pause a 429 or 503 answer asked for.
    std::optional<std::chrono::seconds> RetryAfter() const { return m_retryAfter; }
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

    void GiveUp(std::string reason)
    {
        m_decision = {.use = BodyUse::Refuse, .reason = std::move(reason)};
        m_gaveUp = true;
    }

    bool RefuseForSize(std::uint64_t total)
    {
        const auto refusal = m_part.PromiseRoom(total - std::min(total, m_offset), [&](std::uint64_t freeBytes) {
            return SizeRefusal(total, m_offset, m_policy.maxFileBytes, freeBytes, m_policy.keepFree);
        });
        if (!refusal)
            return false;
        GiveUp(*refusal);
        // Nothing of a file over the limit can ever be the song; a file that did not fit may, once
        // there is room.
        if (total > m_policy.maxFileBytes)
            m_part.Remove();
        return true;
    }

    // The .part holds nothing yet: what it is about to hold is recorded first, so that a later
    // run resumes it only while the server has the same file.
    void StartOver(std::string validator)
    {
        m_part.Clear();
        if (const auto record = FormatResumeRecord({m_song.link, validator}))
            m_part.Remember(*record);
        m_newValidator = std::move(validator);
    }

    void Write(std::string_view bytes)
    {
        if (bytes.empty())
            return;
        m_part.Append(bytes);
        m_observer.Received(bytes.size());
    }

    PartFile& m_part;
    const SongFile& m_song;
    const SavePolicy& m_policy;
    const KeptFile& m_kept;
    SaveObserver& m_observer;
    std::uint64_t m_offset;  // where this answer's body goes in the file
    std::uint64_t m_received = 0;  // of this answer's body
    BodyDecision m_decision;
    bool m_gaveUp = false;
    std::optional<std::string> m_newValidator;  // of the file this answer started the .part over with
    std::optional<std::chrono::seconds> m_retryAfter;
    std::string m_start;  // the first bytes of a file written from its start, until they are judged
    std::exception_ptr m_failure;
};

// Whether the kept bytes are the whole file: the announced length, and audio from the first byte.
std::optional<std::string> WhatIsWrong(PartFile& part, std::optional<std::uint64_t> total)
{
    if (total && part.Size() != *total)
        return messages::Format(messages::Tr("the file ended at %s of %s bytes"), std::to_string(part.Size()).c_str(),
                                std::to_string(*total).c_str());
    if (!LooksLikeAudio(part.FirstBytes(kAudioStartBytes)))
        return std::string(messages::Tr("the file is not an MP3 file"));
    return std::nullopt;
}

struct AttemptEnd {
    // TransferFailed: the transfer failed before the answer could be judged; Failed: the answer
    // was not the file, or not whole.
    enum class Kind { Saved, Failed, TransferFailed, GaveUp } kind = Kind::Failed;
    std::string reason{};
    std::optional<std::chrono::seconds> retryAfter{};
    std::string note{};  // Saved: why the file kept its bytes (SaveResult::note)
};

// Gives the whole, checked file its final name, with the head the policy gives it when there is
// room for it.
AttemptEnd Finish(PartFile& part, const SavePolicy& policy)
{
    HeadChange change;
    if (policy.newHead) {
        part.WriteHeldBack();
        change = policy.newHead(part.Path(), part.BlockBytes());
    }
    if (change.head) {
        try {
            part.FinishWithHead(change.head->bytes, change.head->replaced);
            return {.kind = AttemptEnd::Kind::Saved};
        } catch (const NoRoom&) {
            change.note = NoRoomLeft(policy.keepFree);
        }
    }
    part.Finish();
    return {.kind = AttemptEnd::Kind::Saved, .note = change.note};
}

// One request for the file, its body into the .part, and the final name when it is whole.
// `kept` follows the file the .part holds.
AttemptEnd Attempt(PartFile& part, const SongFile& song, const SavePolicy& policy, KeptFile& kept,
                   SaveObserver& observer)
{
    using enum AttemptEnd::Kind;
    PartSink sink(part, song, policy, kept, observer);
    try {
        const net::StreamEnd end =
            net::Stream({.url = song.link, .from = part.Size(), .ifRange = kept.validator}, sink);
        sink.RethrowFailure();
        if (end == net::StreamEnd::Refused && sink.Decision().use == BodyUse::Refuse)
            return {.kind = sink.GaveUp() ? GaveUp : Failed,
                    .reason = sink.Decision().reason,
                    .retryAfter = sink.RetryAfter()};
    } catch (const CInternetException& error) {
        sink.RethrowFailure();
        kept = sink.Kept();
        return {.kind = TransferFailed, .reason = messages::UserText(error)};
    }
    kept = sink.Kept();
    if (const auto wrong = WhatIsWrong(part, sink.Decision().total)) {
        // Too short, the rest may follow; too long or not audio, nothing kept can be the file's.
        if (!sink.Decision().total || part.Size() >= *sink.Decision().total)
            part.Clear();
        return {.kind = Failed, .reason = *wrong};
    }
    return Finish(part, policy);
}

// The .part of `song`, under its portable name when the file system refuses the first.
std::unique_ptr<PartFile> OpenPart(const SongFile& song, const SavePolicy& policy, std::filesystem::path& used)
{
    const auto finalName = policy.force ? PartFile::FinalName::MayReplace : PartFile::FinalName::New;
    try {
        used = song.path;
        return std::make_unique<PartFile>(song.path, policy.keepFree, finalName);
    } catch (const SaveError& error) {
        if (!error.NameRefused() || song.portablePath.empty() || song.portablePath == song.path)
            throw;
    }
    used = song.portablePath;
    return std::make_unique<PartFile>(song.portablePath, policy.keepFree, finalName);
}

// The validator the bytes a .part holds from an earlier run belong to. A .part whose record is
// missing, unreadable or of another address is started over: a few bytes fetched twice are
// cheaper than a song made of two files.
std::string KeptValidator(PartFile& part, const std::string& link)
{
    if (part.Size() == 0)
        return {};
    const auto recorded = part.Recorded();
    const auto record = recorded ? ParseResumeRecord(*recorded) : std::nullopt;
    if (!record || record->link != link) {
        part.Clear();
        return {};
    }
    return record->validator;
}

// The pause a server's Retry-After asked for, when it is granted: longer than the usual retry
// wait, and not too long.
std::optional<std::chrono::seconds> GrantedPause(const SavePolicy& policy, std::optional<std::chrono::seconds> asked)
{
    if (!asked || *asked > kLongestRetryAfter || *asked <= policy.retryWait)
        return std::nullopt;
    return asked;
}

// Tells that the pause's attempt follows, and how long the wait before it is: the server's
// Retry-After when it was granted (the pause was asked for), else the usual retry wait.
void TellRetry(const SongFile& song, const SavePolicy& policy, const attempts::Pause& pause, SaveObserver& observer)
{
    observer.Retrying(song.place, pause.attempt);
    if (policy.requests && pause.wait.count() > 0)
        policy.requests->FileRetryWait(song.place, pause.attempt, pause.wait, pause.asked);
    if (pause.asked)
        observer.Waiting(song.place, std::chrono::duration_cast<std::chrono::seconds>(pause.wait));
}

// Why an attempt did not count, as the listener hears it; empty when it saved the file. A failed
// transfer's own error goes with its request.
std::string NotCounted(const AttemptEnd& end)
{
    switch (end.kind) {
    case AttemptEnd::Kind::Saved:
        return {};
    case AttemptEnd::Kind::TransferFailed:
        return messages::Tr("the transfer failed");
    case AttemptEnd::Kind::Failed:
    case AttemptEnd::Kind::GaveUp:
        break;
    }
    if (end.retryAfter)
        return messages::Format(messages::Tr("the server asked for another attempt in %lld s (Retry-After)"),
                                static_cast<long long>(end.retryAfter->count()));
    return end.reason;
}

// What stands under the song's final names (the first, then the portable one), links not
// followed: `found` is the first of them there.
struct FinalNames {
    bool saved = false;  // a regular file: the song's, from an earlier run or another one
    std::optional<std::string> unusable{};  // why the name found is no file of the song's
    std::filesystem::path found{};
};

// Why the regular file at `path` is not the song's: its mark names another song. A file without a
// mark may be the song's, as a file the user put there always was.
std::optional<std::string> AnotherSongsFile(const SongFile& song, const std::filesystem::path& path)
{
    if (song.id.empty())
        return std::nullopt;
    const std::optional<SongMark> mark = ReadSongMark(path);
    if (!mark || mark->id.empty() || mark->id == song.id)
        return std::nullopt;
    return messages::Format(messages::Tr("the file under its name, %s, is another song's, as its mark says"),
                            text::Utf8OfPath(path).c_str());
}

FinalNames LookAtFinalNames(const SongFile& song)
{
    for (const std::filesystem::path& path : {song.path, song.portablePath}) {
        const auto status = path.empty() ? std::nullopt : EntryStatus(path);
        if (!status)
            continue;
        auto why = WhyNotAFile(*status, path);
        if (!why)
            why = AnotherSongsFile(song, path);
        return {.saved = !why, .unusable = why, .found = path};
    }
    return {};
}

}  // namespace

SaveResult SaveSong(const SongFile& song, const SavePolicy& policy, SaveObserver& observer)
{
    FinalNames there = LookAtFinalNames(song);
    const auto notSaved = [&](std::string reason, const std::filesystem::path& path) {
        observer.Ended(song.place, false);
        return SaveResult{.saved = false, .fetched = false, .reason = std::move(reason), .path = path};
    };
    const auto savedAlready = [&] {
        observer.Ended(song.place, true);
        return SaveResult{.saved = true, .fetched = false, .path = there.found};
    };
    if (there.unusable)
        return notSaved(*there.unusable, there.found);
    if (there.saved && !policy.force)
        return savedAlready();
    std::filesystem::path path;
    std::unique_ptr<PartFile> part;
    try {
        part = OpenPart(song, policy, path);
    } catch (const NameUnusable& unusable) {
        return notSaved(unusable.what(), path);
    }
    // Another run may have given the file its final name between the first look and the lock.
    there = LookAtFinalNames(song);
    if (there.unusable)
        return notSaved(*there.unusable, there.found);
    if (there.saved && !policy.force) {
        if (part->Size() == 0)
            part->Remove();
        return savedAlready();
    }
    KeptFile kept{.validator = KeptValidator(*part, song.link)};
    AttemptEnd last;
    const attempts::Pacing pacing(
        policy.retryWait, [&](const attempts::Pause& pause) { TellRetry(song, policy, pause, observer); },
        policy.givenUp);
    const attempts::End end = attempts::Make(policy.attempts, pacing, [&](int attempt) {
        const attempts::AttemptRequest told = FileAttemptRequest(policy.requests, song.place, attempt, policy.attempts);
        try {
            last = Attempt(*part, song, policy, kept, observer);
        } catch (const NoRoom&) {
            // The disk filled while the body was written: no song after it would fit either. The
            // system's text would be wrong: the disk still has the reserve free.
            told.Tell({});
            throw SaveError(ENOSPC, part->Path(), ReserveReached(policy.keepFree));
        } catch (const NameUnusable& unusable) {
            last = {.kind = AttemptEnd::Kind::GaveUp, .reason = unusable.what()};
        } catch (...) {
            // A stop or a disk error ends the run; the request is told all the same.
            told.Tell({});
            throw;
        }
        told.Tell(NotCounted(last));
        switch (last.kind) {
        case AttemptEnd::Kind::Saved:
            return attempts::Outcome::Done();
        case AttemptEnd::Kind::GaveUp:
            return attempts::Outcome::GiveUp();
        case AttemptEnd::Kind::Failed:
        case AttemptEnd::Kind::TransferFailed:
            break;
        }
        return attempts::Outcome::Retry(GrantedPause(policy, last.retryAfter).value_or(std::chrono::seconds(0)));
    });
    if (end == attempts::End::Done) {
        observer.Ended(song.place, true);
        return {.saved = true, .fetched = true, .path = path, .note = last.note};
    }
    // A song refused before its first byte leaves no empty .part behind.
    if (part->Size() == 0)
        part->Remove();
    observer.Ended(song.place, false);
    return {.saved = false, .fetched = true, .reason = last.reason, .path = path};
}

}  // namespace download
