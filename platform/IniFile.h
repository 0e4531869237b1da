#pragma once

// Settings files in the Windows profile format: "[Section]" lines, then "key=value" lines.
// Sections and keys match without regard to letter case; the first section of a name and the
// first key in it win. The value is what follows the first "=", blanks trimmed at both ends, and
// one pair of matching quotes ("..." or '...') around the whole value removed. Lines whose first
// non-blank character is ";" are comments; there are no inline comments and no continuation lines.
// Lines end in CR LF, CR or LF.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace orbalon {

class IniFile {
public:
    // The file at path, decoded as outside text. A missing or unreadable file reads as empty.
    explicit IniFile(std::string_view path);
    // The same rules over the bytes of a file already in memory; any bytes are accepted.
    static IniFile FromBytes(std::string_view bytes);

    // The value, or defaultValue when the section or the key is missing.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // The value as a whole number (decimal with an optional sign, or hexadecimal after "0x", "0X"
    // or "$"); defaultValue when it is missing or not such a number.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
    // ReadInteger's number: 0 is false, any other true.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

private:
    IniFile() = default;
    void Parse(std::string_view text);
    const std::string* Find(std::string_view section, std::string_view key) const;
    std::optional<std::int32_t> NumberAt(std::string_view section, std::string_view key) const;

    // Keyed by the names under UpperCaseRus.
    std::map<std::string, std::map<std::string, std::string>> sections_;
};

} // namespace orbalon
