#include "cli/AlbumList.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <unordered_set>

#include "download/FileName.h"
#include "extract/DefaultAlbum.h"
#include "messages/Translate.h"
#include "text/Blanks.h"
#include "text/Utf8.h"
#include "text/Utf8Path.h"

namespace cli {
namespace {

// An address is a line of a few hundred bytes; a line past this is no list of addresses (a binary
// file, /dev/zero), and is not read on without end.
constexpr std::size_t kMaxLineBytes = 64 * 1024;

// The next line of `input` into `line`, without its line break; false at the end.
bool ReadLine(std::istream& input, std::string& line, const std::string& name, std::size_t number)
{
    line.clear();
    // get() rather than the buffer's own calls: it turns a failed read (a folder) into badbit.
    for (int c = input.get(); c != std::char_traits<char>::eof(); c = input.get()) {
        if (c == '\n')
            return true;
        if (line.size() == kMaxLineBytes)
            throw UsageError(messages::Format(messages::Tr("cannot read '%s': line %zu is longer than %zu bytes"),
                                              name.c_str(), number, kMaxLineBytes));
        line.push_back(static_cast<char>(c));
    }
    return !line.empty();
}

void ReadAddresses(std::istream& input, const std::string& name, std::vector<std::u16string>& addresses)
{
    std::string line;
    for (std::size_t number = 1; ReadLine(input, line, name, number); ++number) {
        const std::string_view address = text::TrimmedBlanks(line);
        if (!address.empty() && !address.starts_with('#'))
            addresses.push_back(text::FromUtf8(address));
    }
}

}  // namespace

std::vector<std::u16string> AlbumAddresses(const std::vector<AddressSource>& sources, std::istream& standardInput)
{
    std::vector<std::u16string> addresses;
    for (const AddressSource& source : sources) {
        if (!source.isFile) {
            addresses.push_back(text::FromUtf8(source.text));
        } else if (source.text == "-") {
            ReadAddresses(standardInput, source.text, addresses);
        } else {
            const std::filesystem::path path = text::PathOfUtf8(source.text);
            std::ifstream file(path);
            if (!file) {
                // Windows refuses to open a folder (EACCES); Linux opens it and fails its first read.
                const int error = errno;
                std::error_code ignored;
                throw CannotRead(source.text, std::filesystem::is_directory(path, ignored) ? EISDIR : error);
            }
            ReadAddresses(file, source.text, addresses);
            // A folder opens, and fails at its first read (EISDIR).
            if (file.bad())
                throw CannotRead(source.text, errno);
        }
    }
    if (sources.empty())
        addresses.emplace_back(kDefaultAlbumAddress);
    if (addresses.empty())
        throw UsageError(messages::Tr("--input gave no album address: no line that is not blank or a # comment"));
    // The same address twice is run once, where it first stands.
    std::vector<std::u16string> once;
    std::unordered_set<std::u16string> seen;
    for (std::u16string& address : addresses) {
        if (seen.insert(address).second)
            once.push_back(std::move(address));
    }
    return once;
}

std::string AlbumFolderName(const std::u16string& address, int place)
{
    const auto query = address.find(u'?');
    std::u16string_view rest =
        query == std::u16string::npos ? std::u16string_view() : std::u16string_view(address).substr(query + 1);
    // Takes the query one parameter at a time: "a=1&id=X7" gives "a=1", then "id=X7".
    while (!rest.empty()) {
        const auto end = rest.find(u'&');
        const std::u16string_view parameter = rest.substr(0, end);
        if (parameter.starts_with(u"id=")) {
            // For "id=ab#t" the "#" is at 5, so 2 characters are taken. Without a "#", npos - 3 is
            // still beyond the end, and substr takes the rest.
            const std::string name = download::SafeFileNamePart(parameter.substr(3, parameter.find(u'#') - 3));
            // An id of which nothing is left as a file name is passed over, and the search goes
            // on.
            if (!name.empty())
                return name;
        }
        rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + 1);
    }
    return "album-" + std::to_string(place);
}

std::vector<std::string> AlbumFolderNames(const std::vector<std::u16string>& addresses, bool portable)
{
    std::vector<std::string> folders;
    std::set<std::string> taken;  // as the file system compares them
    const auto compared = [portable](std::string name) {
        if (portable)
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return name;
    };
    for (std::size_t place = 0; place < addresses.size(); ++place) {
        const std::string number = std::to_string(place + 1);
        std::string name = AlbumFolderName(addresses[place], static_cast<int>(place) + 1);
        if (portable)
            name = download::WithSuffix(download::PortableFileName(name), "");  // the "_" a device's name takes
        const std::string first = name;
        for (int again = 1; taken.contains(compared(name)); ++again)
            name = download::WithSuffix(first, "-" + number + (again > 1 ? "-" + std::to_string(again) : ""));
        taken.insert(compared(name));
        folders.push_back(std::move(name));
    }
    return folders;
}

}  // namespace cli
