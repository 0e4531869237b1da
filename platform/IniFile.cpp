/*
 * Turns the text of a settings file into a map of sections, each a map of keys to values, and
 * answers typed reads from it. Both ways of making an object decode the bytes and run Parse once;
 * the reads leave the maps as they are. Names pass through NameKey when stored and again when
 * looked up, so the two sides match. Each read goes through Find and falls back on the caller's
 * default.
 */
#include "platform/IniFile.h"

#include "platform/FileSystem.h"
#include "util/ExtSys.h"
#include "util/Numbers.h"
#include "util/Strings.h"
#include "util/TextCodec.h"

namespace orbalon {

namespace {

// Settings files are a few hundred bytes; anything past this is not read.
constexpr std::size_t kMaxIniFileBytes = 4 * 1024 * 1024;

std::string NameKey(std::string_view name) {
    return UpperCaseRus(Trim(name));
}

bool IsComment(std::string_view trimmedLine) {
    return !trimmedLine.empty() && trimmedLine.front() == ';';
}

// The name of a "[name]" line (up to its last "]"), or nothing for any other line.
std::optional<std::string> SectionHeader(std::string_view trimmedLine) {
    if (trimmedLine.empty() || trimmedLine.front() != '[')
        return std::nullopt;
    const std::size_t close = trimmedLine.rfind(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    // The "[" at 0 puts the last "]" at 1 or later, so the count cannot wrap; "[]" gives an empty
    // name.
    return NameKey(trimmedLine.substr(1, close - 1));
}

std::string Unquoted(std::string value) {
    // The size test keeps a lone quote from pairing with itself. Blanks inside the quotes survive.
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    return quoted ? value.substr(1, value.size() - 2) : value;
}

} // namespace

IniFile::IniFile(std::string_view path) {
    if (const auto bytes = ReadFileBytes(path, kMaxIniFileBytes))
        Parse(DecodeText(*bytes));
}

IniFile IniFile::FromBytes(std::string_view bytes) {
    IniFile ini;
    ini.Parse(DecodeText(bytes));
    return ini;
}

void IniFile::Parse(std::string_view text) {
    // Null while outside any section or inside a repeat of a section already seen.
    std::map<std::string, std::string>* current = nullptr;
    for (const std::string& rawLine : SplitLines(text)) {
        const std::string line = Trim(rawLine);
        if (IsComment(line))
            continue;
        if (const auto header = SectionHeader(line)) {
            const auto [it, isNew] = sections_.try_emplace(*header);
            // Map nodes stay put as others are added, so the pointer holds. A repeated header
            // makes it null, which skips its keys until a new name comes.
            current = isNew ? &it->second : nullptr;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (current == nullptr || equals == std::string::npos)
            continue;
        // A line "a=b=c" stores "b=c" under the key of "a"; "=c" has no key and is dropped.
        const std::string key = NameKey(std::string_view(line).substr(0, equals));
        if (!key.empty())
            current->try_emplace(key, Unquoted(Trim(std::string_view(line).substr(equals + 1))));
    }
}

// The pointer leads into the map and lives no longer than this object. Null means missing; a key
// with an empty value is found.
const std::string* IniFile::Find(std::string_view section, std::string_view key) const {
    const auto s = sections_.find(NameKey(section));
    if (s == sections_.end())
        return nullptr;
    const auto k = s->second.find(NameKey(key));
    return k == s->second.end() ? nullptr : &k->second;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    const std::string* value = Find(section, key);
    return value ? *value : std::string(defaultValue);
}

std::optional<std::int32_t> IniFile::NumberAt(std::string_view section,
                                              std::string_view key) const {
    const std::string* value = Find(section, key);
    return value ? WholeNumberValue(*value) : std::nullopt;
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
    return NumberAt(section, key).value_or(defaultValue);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    const auto number = NumberAt(section, key);
    // "yes" is no number and gives the default, while "-1" gives true.
    return number ? *number != 0 : defaultValue;
}

} // namespace orbalon
