#pragma once

// Which rules read the collection. The classic ones are those of collections authored for the
// program: MP3 files, ID3v2.3 and ID3v1 tags, covers as picture files, albums in the albums
// folder. The desktop ones are a superset for music folders made by today's tools: ID3v2.2 and
// 2.4, Vorbis comments, FLAC, Ogg and Opus tracks, embedded covers and lyrics, Artist/Album
// folders. A classic collection shows the same under both.

namespace orbalon {

enum class CollectionRules {
    Classic,
    Desktop,
};

} // namespace orbalon
