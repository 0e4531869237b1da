/*
 * Holds the made-up collection as plain tables: artists, their albums, and tracks with verses.
 * DemoArtists joins the four album functions into one list on first use and hands out that same
 * list from then on, while LyricsFileStem derives the name of a track's lyrics file from its
 * entry. The albums differ on purpose of coverage in folder name, cover name, tag style, charset
 * and lyrics source. Entries are filled by position, so two swapped values of the same type still
 * compile. A verse is one string made of adjacent literals, and a stray comma between its lines
 * would split it into separate fields.
 */
#include "tools/make-demo/DemoContent.h"

namespace orbalon::demo {

namespace {

using enum LyricsSource;
using enum TagStyle;

// Shows one lyrics source per album: files by name, files by number, then TextsDat, where the last
// track has no lyrics at all. The first and third folders begin with the year and the second does
// not; its year also stands in the artist's year list in DemoArtists, so a renamed folder needs
// that line changed too. The title "С кем ты?" has a question mark that its file name lacks, so
// neither can stand in for the other. "Дорога домой" is one of two tracks whose last field is
// filled.
std::vector<DemoAlbum> NorthWindAlbums() {
    return {
        {"1998 - Первый снег",
         "1998",
         "1998 - Первый снег.jpg",
         Id3v2AndId3v1,
         TagCharset::Cp1251,
         false,
         96,
         false,
         false,
         {
             {"01 - Первый снег", "Первый снег", 1, FileByName,
              "Первый снег ложится на крыши,\n"
              "Город молчит и дышит всё тише.\n"
              "Следы от саней до самой реки —\n"
              "Как строчки письма без одной строки.",
              ""},
             {"02 - Белая тишина", "Белая тишина", 2, FileByName,
              "Белая тишина над спящим лесом,\n"
              "Луна висит серебряным отвесом.\n"
              "Я слушаю, как падает снежинка,\n"
              "И в этом звуке — вся моя пластинка.",
              ""},
             {"03 - Окно на север", "Окно на север", 3, FileByName,
              "В окне на север — только ели,\n"
              "Стоят, как будто песню пели.\n"
              "А я сижу и жду весны\n"
              "И вижу ледяные сны.",
              ""},
         }},
        {"С кем ты",
         "2001",
         "Image.jpg",
         Id3v2AndId3v1,
         TagCharset::Utf8,
         true,
         128,
         false,
         false,
         {
             {"01 - С кем ты", "С кем ты?", 1, FileByNumber,
              "С кем ты сегодня, скажи мне честно?\n"
              "Кому ты поёшь, когда мне не место?\n"
              "Телефон молчит до самой зари,\n"
              "А ты говори, говори, говори.",
              ""},
             {"02 - Звонок", "Звонок", 2, FileByNumber,
              "Звонок в двенадцать, шаги на лестнице,\n"
              "Новости ветра, ночные вестницы.\n"
              "Открою дверь — а там никого,\n"
              "Лишь эхо от сердца моего.",
              ""},
             {"03 - Ночной трамвай", "Ночной трамвай", 3, FileByNumber,
              "Ночной трамвай идёт в депо,\n"
              "В нём только я и кто-то в пальто.\n"
              "Мы едем молча через мост,\n"
              "И город светится до звёзд.",
              ""},
         }},
        {"2003 - Дорога домой",
         "2003",
         "Title.jpg",
         Id3v2AndId3v1,
         TagCharset::Cp1251,
         false,
         80,
         true,
         false,
         {
             {"01 - Дорога домой", "Дорога домой", 1, TextsDat,
              "Дорога домой через поле и лес,\n"
              "Над нею полнеба и сотня чудес.\n"
              "Я шёл сюда долго, вернусь я скорей —\n"
              "На свет у знакомых дверей.",
              "Путь домой"},
             {"02 - Станция", "Станция", 2, TextsDat,
              "Станция «Сосны», стоим две минуты,\n"
              "Пахнет смолою, и чай разлит круто.\n"
              "Проводница машет рукой на прощанье,\n"
              "А поезд уносит моё обещанье.",
              ""},
             {"03 - Огни за рекой", "Огни за рекой", 3, TextsDat,
              "Огни за рекой — это наш посёлок,\n"
              "Путь до него и светел, и долог.\n"
              "Лодка у берега, вёсла в траве,\n"
              "И тихая песня в моей голове.",
              ""},
             {"04 - Утро", "Утро", 4, None, "", ""},
         }},
    };
}

// The folders cover three shapes: year and name with spaces around the hyphen, a name without a
// year, and "2001-Tide Tables" with a bare hyphen. The artist has no year list, and the untagged
// album has an empty year as well, so nothing in its entry supplies one. Its folder bears the
// artist's own name. Since it has no tags, the numbers and titles given for its tracks must agree
// with their file names: "02 - Song" stands for number 2 and title "Song".
std::vector<DemoAlbum> PaperLanternsAlbums() {
    return {
        {"1994 - Night Harbour",
         "1994",
         "front.jpg",
         Id3v2AndId3v1,
         TagCharset::Utf8,
         false,
         64,
         false,
         false,
         {
             {"01 - Night Harbour", "Night Harbour", 1, FileByName,
              "The boats come home with their lanterns low,\n"
              "The harbour hums what the sailors know.\n"
              "A bell on the water, a light on the pier,\n"
              "And every tide says: I'm still here.",
              ""},
             {"02 - Salt and Rope", "Salt and Rope", 2, FileByName,
              "Salt and rope and a coat of tar,\n"
              "I never asked how far you are.\n"
              "Tie the knot and pull it tight,\n"
              "We'll sail together out of sight.",
              ""},
             {"03 - Lantern Light", "Lantern Light", 3, FileByName,
              "Lantern light on a paper wall,\n"
              "Shadows dancing, big and small.\n"
              "Blow it out and count to ten,\n"
              "Then we light it up again.",
              ""},
         }},
        // Untagged: numbers and titles come from the file names alone.
        {"Paper Lanterns",
         "",
         "cover.jpg",
         Untagged,
         TagCharset::Utf8,
         false,
         64,
         false,
         false,
         {
             {"01 - Intro", "Intro", 1, None, "", ""},
             {"02 - Song", "Song", 2, FileByNumber,
              "This is a song without a name,\n"
              "It goes around and comes the same.\n"
              "Hum it once and hum it twice,\n"
              "Simple tunes are very nice.",
              ""},
         }},
        {"2001-Tide Tables",
         "2001",
         "2001-Tide Tables.jpg",
         Id3v1Only,
         TagCharset::Utf8,
         true,
         112,
         false,
         false,
         {
             {"01 - Low Water", "Low Water", 1, TextsDat,
              "Low water at the break of day,\n"
              "The gulls have carried the night away.\n"
              "We walk the sand where the sea has been,\n"
              "The cleanest floor I've ever seen.",
              ""},
             {"02 - High Water", "High Water", 2, TextsDat,
              "High water rising to the door,\n"
              "We roll the carpets off the floor.\n"
              "The moon is pulling, strong and slow,\n"
              "And we just let the river flow.",
              ""},
         }},
    };
}

// Neither folder name holds a year; both appear in the artist's year list in DemoArtists, the
// second one in capitals there, and a rename has to be made in both places. The first album mixes
// sources, with two tracks using files by name and the third TextsDat. The second album is the
// only one of the collection with true in the flag right before its tracks, so changing it leaves
// that value without an example.
std::vector<DemoAlbum> DistantLightsAlbums() {
    return {
        {"Вечерние песни",
         "2010",
         "image.jpg",
         Id3v1Only,
         TagCharset::Cp1251,
         false,
         96,
         false,
         false,
         {
             {"01 - Сумерки", "Сумерки", 1, FileByName,
              "Сумерки тихо садятся на плечи,\n"
              "В доме напротив зажигают свечи.\n"
              "Кто-то играет на старом баяне,\n"
              "И песня плывёт в вечернем тумане.",
              ""},
             {"02 - Фонари", "Фонари", 2, FileByName,
              "Фонари вдоль улицы в ряд,\n"
              "Как часовые, ночью не спят.\n"
              "Каждый держит кусочек света,\n"
              "Чтобы мы дошли до рассвета.",
              ""},
             {"03 - Колыбельная", "Колыбельная", 3, TextsDat,
              "Спи, мой маленький, глазки закрой,\n"
              "Ветер уснул за высокой горой.\n"
              "Звёзды на небе считают овец,\n"
              "Сказке сегодня настал конец.",
              ""},
         }},
        {"Зимний альбом",
         "2012",
         "Зимний альбом.jpg",
         Id3v2AndId3v1,
         TagCharset::Utf8,
         true,
         128,
         false,
         true,
         {
             {"01 - Метель", "Метель", 1, TextsDat,
              "Метель метёт, дороги нет,\n"
              "Замёл следы твои рассвет.\n"
              "Но я найду тебя по звуку —\n"
              "По скрипу снега, стуку, стуку.",
              "Вьюга"},
             {"02 - Каток", "Каток", 2, TextsDat,
              "На катке играет вальс,\n"
              "Лёд блестит, и свет погас.\n"
              "Дай мне руку, не спеши,\n"
              "Круг за кругом — от души.",
              ""},
             {"03 - Ёлка", "Ёлка", 3, TextsDat,
              "Ёлка в огнях до самого потолка,\n"
              "На ветке звезда и немного снежка.\n"
              "Мы загадаем желанье одно,\n"
              "И пусть оно сбудется — всё равно.",
              ""},
         }},
    };
}

// In "Demo" the track numbers run 3, 2, 1 while the file names are in alphabetical order, so
// sorting by name gives exactly the reverse of the order by tags. Its three tracks also use three
// different lyrics sources: a file by name, TextsDat and none. Its texts are plain ASCII, for
// which Cp1251 and UTF-8 give the same bytes. In "2019 - Copper Roof" the lyrics files are named
// by number, so their stems are "01" and "02".
std::vector<DemoAlbum> TinFoxesAlbums() {
    return {
        {"2019 - Copper Roof",
         "2019",
         "artwork.jpg",
         Id3v2AndId3v1,
         TagCharset::Utf8,
         false,
         96,
         false,
         false,
         {
             {"01 - Copper Roof", "Copper Roof", 1, FileByNumber,
              "Rain on the copper roof tonight,\n"
              "Green as a bottle, soft as light.\n"
              "The gutters sing a little tune,\n"
              "We'll fix the leaking later, soon.",
              ""},
             {"02 - Foxes in the Yard", "Foxes in the Yard", 2, FileByNumber,
              "Two foxes in the yard at three,\n"
              "They didn't stop to look at me.\n"
              "They took the moon and ran away\n"
              "And left the stars for us to stay.",
              ""},
         }},
        // Names without numbers: the tags alone put the tracks in order.
        {"Demo",
         "",
         "scan01.jpg",
         Id3v2AndId3v1,
         TagCharset::Cp1251,
         false,
         64,
         false,
         false,
         {
             {"Backyard", "Backyard", 3, FileByName,
              "A broken swing, a garden chair,\n"
              "A radio playing to the air.\n"
              "We never planned to write it down,\n"
              "The backyard is our only town.",
              ""},
             {"Kettle Song", "Kettle Song", 2, TextsDat,
              "The kettle sings before the tea,\n"
              "A tiny choir just for me.\n"
              "It whistles high and settles low,\n"
              "The only song I really know.",
              ""},
             {"Rain on Tin", "Rain on Tin", 1, None, "", ""},
         }},
    };
}

} // namespace

// The list lives until the program ends, so references to its artists, albums and tracks may be
// kept that long.
const std::vector<DemoArtist>& DemoArtists() {
    // Built once, on the first call, even if several threads arrive together. The vector copies
    // its elements out of the braced list, so DemoArtist has to stay copyable. The year lists are
    // matched to albums only by the folder names written in them; artists without a list pass
    // std::nullopt, which differs from a list with no lines.
    static const std::vector<DemoArtist> artists = {
        {"Северный Ветер", NorthWindAlbums(),
         // The first line names its folder in other letter case; the second names no folder.
         DemoYearList{TagCharset::Cp1251, {"с кем ты=2001", "Зимовье=1996"}}, true},
        {"Paper Lanterns", PaperLanternsAlbums(), std::nullopt, false},
        {"Дальние Огни", DistantLightsAlbums(),
         DemoYearList{TagCharset::Utf8, {"Вечерние песни=2010", "ЗИМНИЙ АЛЬБОМ=2012"}}, false},
        {"Tin Foxes", TinFoxesAlbums(), std::nullopt, false},
    };
    return artists;
}

// The result owns no characters, so the text it points into must outlive it. It has no extension
// and no folder.
std::string_view LyricsFileStem(const DemoTrack& track) {
    // Keeps what stands before the first " - ": "02 - Звонок" gives "02". A name without that
    // separator, such as "Backyard", would come back whole, because find then gives npos.
    if (track.lyricsSource == LyricsSource::FileByNumber)
        return track.file.substr(0, track.file.find(" - "));
    // The other sources, TextsDat and None included, get the full name: "03 - Окно на север" stays
    // as it is.
    return track.file;
}

} // namespace orbalon::demo
