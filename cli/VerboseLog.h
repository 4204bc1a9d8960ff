#pragma once

#include <chrono>
#include <mutex>
#include <ostream>
#include <string>

#include "cli/ProgressLine.h"
#include "download/FileRequestListener.h"
#include "extract/PageRequestListener.h"

namespace cli {

// --verbose: a line on standard error for every request of an album, pages and files, as it ends,
// and for every wait before a new attempt (VerboseLines.h), one line at a time whichever thread
// calls. On a terminal the lines go above the progress line.
class VerboseLog : public PageRequestListener, public download::FileRequestListener {
public:
    // Each line goes to `err` after "sorvane-cli: " and `label` ("[album 2/5] " with several
    // albums), above `progress` when there is one.
    VerboseLog(std::ostream& err, std::string label, ProgressLine* progress);

    void PageRequestEnded(int place, const net::AttemptRecord& attempt) override;
    void PageRetryWait(int place, int attempt, std::chrono::milliseconds wait) override;
    void PagePaused(int place, int attempt, std::chrono::milliseconds wait) override;
    void FileRequestEnded(int place, const net::AttemptRecord& attempt) override;
    void FileRetryWait(int place, int attempt, std::chrono::milliseconds wait, bool serverAsked) override;

private:
    void Write(const std::string& line);

    std::ostream& m_err;
    const std::string m_label;
    ProgressLine* m_progress;
    std::mutex m_mutex;
};

}  // namespace cli
