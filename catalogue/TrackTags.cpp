#include "catalogue/TrackTags.h"

#include "metadata/TrackFields.h"
#include "platform/FileSystem.h"

namespace orbalon {

std::optional<TrackTag> ReadTrackTagUnder(const std::string& path, CollectionRules rules) {
    try {
        const ReadOnlyFile file(path);
        const auto fields = ReadTrackFields(file, rules, FieldScope::NumberTitleYear);
        if (!fields)
            return std::nullopt;
        return TrackTag{fields->number, fields->title, fields->year};
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::optional<TrackTag> ReadTrackTag(const std::string& path) {
    return ReadTrackTagUnder(path, CollectionRules::Classic);
}

TrackTagReader TrackTagReaderFor(CollectionRules rules) {
    return [rules](const std::string& path) { return ReadTrackTagUnder(path, rules); };
}

} // namespace orbalon
