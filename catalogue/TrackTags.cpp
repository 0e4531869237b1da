#include "catalogue/TrackTags.h"

#include "metadata/TrackFields.h"
#include "platform/FileSystem.h"

#include <utility>

namespace orbalon {

std::optional<TrackTag> ReadTrackTagUnder(std::string path, CollectionRules rules,
                                          OpenCheck check) {
    try {
        const ReadOnlyFile file(std::move(path), check);
        auto fields = ReadTrackFields(file, rules, FieldScope::NumberTitleYear);
        if (!fields)
            return std::nullopt;
        // Built where it is returned: each text moves once, from the fields into the tag.
        std::optional<TrackTag> tag(std::in_place);
        tag->number = fields->number;
        tag->title = std::move(fields->title);
        tag->year = std::move(fields->year);
        return tag;
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::optional<TrackTag> ReadTrackTag(const std::string& path) {
    return ReadTrackTagUnder(path, CollectionRules::Classic);
}

TrackTagReader TrackTagReaderFor(CollectionRules rules) {
    return [rules](TrackFileToRead file) {
        const OpenCheck check = file.listedAsFile ? OpenCheck::Listed : OpenCheck::PlainFile;
        return ReadTrackTagUnder(std::move(file.path), rules, check);
    };
}

} // namespace orbalon
