// libFuzzer target for the mount table: any text is parsed, turned into drives and listed
// twice (a first table and then the whole one, as after a change), and what is shown must
// hold no control character.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "linux/drive_letters.h"
#include "linux/mount_table.h"

namespace
{
    void check(bool condition)
    {
        if (!condition)
            __builtin_trap();
    }

    bool shownPlainly(std::string_view text)
    {
        for (const char c : text)
        {
            const auto byte = static_cast<unsigned char>(c);
            if ((byte < 0x20) || (byte == 0x7f))
                return false;
        }
        return true;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace vantrel::linuxapi;
    const std::string_view text(reinterpret_cast<const char *>(data), size);

    const std::vector<MountEntry> table = parseMountInfo(text);
    const std::vector<MountEntry> drives = visibleDriveMounts(table);
    check(!drives.empty() && (drives.front().mountPoint == "/"));

    DriveLetters letters([](const MountEntry &entry) { return entry.source.size() % 2 == 0; });
    letters.update(parseMountInfo(text.substr(0, size / 2)));
    letters.update(table);
    const std::vector<std::string> entries = letters.entries('d');
    check(entries.size() <= 24);
    check(entries.front().starts_with("c: [/]"));
    for (const std::string &entry : entries)
    {
        check(shownPlainly(entry));
        check((entry.size() >= 6) && (entry[1] == ':') && (entry[2] == ' ') && (entry[3] == '[')
                && entry.ends_with(']'));
        const LetterDrive *drive = letters.drive(entry.front());
        check(drive != nullptr);
        check(drive->mounted || (drive->letter == 'd'));
    }
    check(shownPlainly(displayPath(decodeMountField(text))));
    return 0;
}
