/*
 * Builds the start-up configuration in two layers: config.ini fills a SettingsRecord first, then
 * the option key and the search for the player overrule parts of it. ReadConfiguration runs both
 * steps on one record in that order, because the second takes the WinAmpExe left by the first as a
 * candidate. Writing is kept apart in WriteFirstRunOptions.
 */
#include "session/Settings.h"

#include "catalogue/AlbumIndex.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/WinAmpProtocol.h"

#include <algorithm>

namespace orbalon {

namespace {

// Exactly what the shell would start; any other is passed over as missing.
bool PlayerExists(const std::string& candidate) {
    return ExecutablePath(candidate).has_value();
}

std::string FolderSetting(const IniFile& ini, const char* key, const char* fallback) {
    std::string value = ini.ReadString("Directories", key, fallback);
    // The fallback passes through here too, so a default holding backslashes is changed just as a
    // value from the file is.
    std::replace(value.begin(), value.end(), '\\', '/');
    return value;
}

} // namespace

ConfigValues ReadConfig(const IniFile& ini, const ProgramFolders& folders, SettingsRecord& s) {
    ConfigValues config;
    // A collection named for this run wins over MAIN and is taken as it stands, without the slash
    // replacement.
    s.MainDir = folders.MainForRun.empty() ? FolderSetting(ini, "MAIN", folders.MainDefault.c_str())
                                           : folders.MainForRun;
    // No value holds a line break: this default tells that config.ini names no MUSIC.
    const std::string music = FolderSetting(ini, "MUSIC", "\n");
    s.MusicNamed = music != "\n";
    s.MusicDir = s.MusicNamed ? music : std::string(kDefaultMusicDir);
    s.TextsDir = FolderSetting(ini, "TEXTS", "Тексты");
    s.ImagesDir = FolderSetting(ini, "IMAGES", "Слайды");
    s.VideoDir = FolderSetting(ini, "VIDEO", "Клипы");
    s.OthersDir = FolderSetting(ini, "OTHERS", "Прочее");
    s.WinAmpExe = ini.ReadString("Directories", "WINAMPRUN", "WinAmp");
    config.Title = ini.ReadString("OPTIONS", "TITLE", "Музыкальная коллекция");
    s.ShowMP3Info = ini.ReadBool("Options", "SHOWMP3INFO", true);
    config.CloseWinAmpOnExit = ini.ReadBool("Options", "CLOSEWINAMPONEXIT", false);
    s.Rules = ini.ReadBool("Options", "CLASSIC", folders.Portable) ? CollectionRules::Classic
                                                                   : CollectionRules::Desktop;
    return config;
}

bool LocateWinAmp(const Registry& registry, const PlayerLocations& where, SettingsRecord& s) {
    // A value that is missing or not a number leaves the config.ini value in force.
    if (const auto stored = registry.ReadDword(kOptionKey, "ShowMP3Info"))
        s.ShowMP3Info = *stored != 0;

    std::string candidate;
    if (const auto folder = registry.ReadString(kWinAmpRegistryKey, ""))
        candidate = *folder + "/" + std::string(kPlayerFileName);
    const std::string fallbacks[] = {s.WinAmpExe, where.ExeDir + std::string(kPlayerFileName),
                                     where.InstalledPlayer};
    // Each pass tests the candidate set before it and moves on only if that fails: first the
    // registry's player, then the config.ini one, then the one in ExeDir. InstalledPlayer is
    // assigned in the last pass but not tested there, which is why the return statement tests once
    // more.
    for (const std::string& next : fallbacks) {
        if (PlayerExists(candidate))
            break;
        candidate = next;
    }
    // When no candidate exists, the record ends up holding InstalledPlayer, not the config.ini
    // value.
    s.WinAmpExe = candidate;
    return PlayerExists(candidate);
}

bool WriteFirstRunOptions(Registry& registry, const SettingsRecord& s) {
    // An existing key is left whole, so options stored earlier are not overwritten.
    if (registry.KeyExists(kOptionKey))
        return false;
    return registry.SetValues(
        kOptionKey, {{"ShowMP3Info", std::uint32_t{s.ShowMP3Info ? 1u : 0u}},
                     {"CloseWinAmpOnExit", std::uint32_t{s.CloseWinAmpOnExit ? 1u : 0u}}});
}

Configuration ReadConfiguration(const ProgramFolders& folders, const PlayerLocations& where) {
    Configuration read;
    read.values = ReadConfig(IniFile(folders.ProgramDir + "config.ini"), folders, read.settings);
    read.playerFound = LocateWinAmp(Registry(folders.OptionFile), where, read.settings);
    return read;
}

} // namespace orbalon
