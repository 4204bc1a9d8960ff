#include "platform/appname/ApplicationName.h"

#include "platform/installed/RunningProgram.h"
#include "text/Utf8.h"
#include "text/Utf8Path.h"

namespace appname {

namespace {

std::u16string ExecutableStem()
{
    const auto executable = installed::RunningProgram();
    if (!executable)
        return u"sorvane";
    return text::FromUtf8(text::Utf8OfPath(executable->stem()));
}

}  // namespace

std::u16string ApplicationName()
{
    // Read once: every internet session asks for it, and the executable stays what it is.
    static const std::u16string name = ExecutableStem();
    return name;
}

}  // namespace appname
