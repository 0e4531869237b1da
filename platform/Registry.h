#pragma once

// The current user's registry (HKEY_CURRENT_USER), kept in one text file in the format of ".reg"
// files, UTF-8:
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Vantrel\Orbalon]
//   "ShowMP3Info"=dword:00000001
//   @="default value, with \\ and \" escaped"
//
// Key paths and value names compare without regard to letter case; a key path may begin with
// "\". A value is a 32-bit number (dword) or a string; the name "" is the key's default value.
// The file is always UTF-8: a string whose bytes are not (a folder named in another code page)
// is kept as the list of its bytes, @=hex:2f,cf,eb, and reads back as exactly those bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orbalon {

struct RegistryValue {
    std::string name; // "" for the default value
    std::variant<std::uint32_t, std::string> data;
    bool operator==(const RegistryValue&) const = default;
};

struct RegistryKey {
    std::string path; // below HKEY_CURRENT_USER, without a leading "\"
    std::vector<RegistryValue> values;
    bool operator==(const RegistryKey&) const = default;
};

using RegistryContents = std::vector<RegistryKey>;

// The keys of a registry file's text, in file order, with repeated keys and values merged (a
// later value replaces an earlier one of the same name). Nothing when the text is damaged: any
// line this program could not write back unchanged in meaning makes the whole file damaged, so
// that a rewrite never loses what somebody else put there. An empty or all-blank text has no keys.
std::optional<RegistryContents> ParseRegistryText(std::string_view bytes);
// The text ParseRegistryText reads back as contents. Names and strings must hold no CR, LF or
// NUL (SetValues refuses those).
std::string FormatRegistryText(const RegistryContents& contents);

// $XDG_CONFIG_HOME/orbalon/HKCU.reg, or ~/.config/orbalon/HKCU.reg when the variable is unset
// or not an absolute path; empty when there is no home folder either.
std::string RegistryFilePath();

class Registry {
public:
    // Reads the file at once. A missing file reads as empty, and so does a damaged or unreadable
    // one, which SetValues then refuses to replace.
    explicit Registry(std::string file);

    // The key, or a key below it, is present.
    bool KeyExists(std::string_view keyPath) const;
    // Nothing when the key or the value is missing or the value is not a number.
    std::optional<std::uint32_t> ReadDword(std::string_view keyPath, std::string_view name) const;
    // Nothing when the key or the value is missing or the value is not a string.
    std::optional<std::string> ReadString(std::string_view keyPath, std::string_view name) const;

    // Creates the key if needed and sets the values, keeping every other key and value. The file
    // is read again and rewritten whole under a lock (flock on file + ".lock"), through a
    // temporary file in the same folder, fsync and rename, so that writers in other processes
    // lose nothing and readers never see half a file; missing folders are made with mode 0700.
    // False, with the file unchanged, when the file is damaged or unreadable or has no name (no
    // home folder), when a path, name or string cannot be stored (empty key path or component,
    // CR, LF or NUL), or on any failure of the file system. Numbers are given as std::uint32_t.
    bool SetValues(std::string_view keyPath, const std::vector<RegistryValue>& values);

private:
    const RegistryKey* FindKey(std::string_view keyPath) const;
    const RegistryValue* FindValue(std::string_view keyPath, std::string_view name) const;

    std::string file_;
    RegistryContents contents_;
};

} // namespace orbalon
