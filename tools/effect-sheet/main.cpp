// effect-sheet: shows one effect frame by frame. It runs the show on a
// virtual clock, without a display, from the staging of one picture to the
// end of its way out, and writes what the screen showed after every tick.
//
//   effect-sheet EFFECT WIDTHxHEIGHT PICTURE [--white] [--sheet FILE.png]
//                [--frames DIR] [--columns N] [--thumb WIDTH]
//
// EFFECT is an effect's number or name. The background is black unless
// --white is given. Without --sheet or --frames, the sheet goes to
// effect-sheet.png.

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/offline_show.h"
#include "engine/read_next_entry.h"
#include "engine/show_position.h"
#include "platform/companion.h"
#include "resources/string_table.h"
#include "settings/picture_list.h"
#include "settings/settings.h"
#include "tools/common/effect_argument.h"
#include "win16/kernel/cp932.h"
#include "win16/kernel/global_memory.h"
#include "win16/kernel/string_resource.h"

namespace {

// An empty sheet or frames means that output was not asked for.
struct Options {
    Effect effect = 0;
    int width = 0;
    int height = 0;
    std::string picture;
    bool white = false;
    std::string sheet;
    std::string frames;
    int columns = 8;
    int thumb = 160;
};

// The screen after one tick, with a label such as "in 3" for the third tick of that phase.
struct Shot {
    QImage image;
    QString label;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: effect-sheet EFFECT WIDTHxHEIGHT PICTURE [--white] [--sheet FILE.png]\n"
                 "                    [--frames DIR] [--columns N] [--thumb WIDTH]\n");
    return 2;
}

bool ParseSize(const char* text, int& width, int& height) {
    char tail = 0;
    // The extra %c catches trailing text: "640x480" converts two values and passes, "640x480a"
    // converts three and is refused.
    return std::sscanf(text, "%dx%d%c", &width, &height, &tail) == 2 && width >= 1 && height >= 1 &&
           width <= 32767 && height <= 32767;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    if (argc < 4 || !tools::ParseEffect(argv[1], options.effect) ||
        !ParseSize(argv[2], options.width, options.height))
        return false;
    options.picture = argv[3];
    for (int i = 4; i < argc; ++i) {
        const std::string option = argv[i];
        // A value option that stands last has nothing to take, so it falls through to the final
        // else and is refused like an unknown one.
        const bool has_value = i + 1 < argc;
        if (option == "--white")
            options.white = true;
        else if (option == "--sheet" && has_value)
            options.sheet = argv[++i];
        else if (option == "--frames" && has_value)
            options.frames = argv[++i];
        else if (option == "--columns" && has_value)
            options.columns = std::atoi(argv[++i]);
        else if (option == "--thumb" && has_value)
            options.thumb = std::atoi(argv[++i]);
        else
            return false;
    }
    if (options.sheet.empty() && options.frames.empty())
        options.sheet = "effect-sheet.png";
    // atoi gives 0 for a text that is no number, so these limits refuse that too. With at least
    // one column, WriteSheet never divides by zero on account of the option.
    return options.columns >= 1 && options.thumb >= 16;
}

// The picture list of the scratch settings: the one picture, twice, so the
// hold's read-ahead finds a next picture and lets the way out begin.
bool StorePictureList(const Options& options) {
    std::string cp932;
    // A path as long as the field is refused as well, since the copy below takes size() + 1 bytes
    // to include the terminator.
    if (!win16::PathFromFileSystem(options.picture, cp932) ||
        cp932.size() >= sizeof(PictureEntry{}.path)) {
        std::fprintf(stderr, "effect-sheet: the path cannot be stored: %s\n",
                     options.picture.c_str());
        return false;
    }
    // GHND memory is zero-filled, so the bytes of each path after its terminator are zero.
    HGLOBAL block = GlobalAlloc(GHND, 2 * sizeof(PictureEntry));
    auto* records = static_cast<PictureEntry*>(GlobalLock(block));
    if (records == nullptr)
        return false;
    for (int i = 0; i < 2; ++i) {
        std::memcpy(records[i].path, cp932.c_str(), cp932.size() + 1);
        records[i].effect = options.effect;
    }
    PictureList list{.count = 2, .records = records};
    // The result is kept so that the list is freed whether or not it could be saved.
    const bool stored = SavePictureList(list) == 0;
    FreePictureList(list);
    return stored;
}

QImage ImageOf(const win16::gdi::Surface& screen) {
    // This image only wraps the surface's own bytes, with rows WidthBytes apart. The copy below
    // detaches it; otherwise later ticks would change pictures already taken.
    QImage image(reinterpret_cast<const uchar*>(screen.Bytes().data()), screen.Width(),
                 screen.Height(), screen.WidthBytes(), QImage::Format_RGB32);
    return image.copy();
}

const char* PhaseName(EnginePhase phase) {
    switch (phase) {
        case PhaseIn:
            return "in";
        case PhaseOut:
            return "out";
        case PhaseHold:
            return "hold";
        default:
            return "load";
    }
}

// Runs the show from staging to the end of the way out.
bool RunEffect(const Options& options, std::vector<Shot>& shots) {
    OfflineShow show(options.width, options.height);
    if (!show.Ready()) {
        std::fprintf(stderr, "effect-sheet: no screen of %dx%d can be made\n", options.width,
                     options.height);
        return false;
    }
    // As the show's start does, so that transparent parts are decoded over
    // the background they stand on.
    PxScreenPrepare(show.Window(), BlackBackground);
    // Matches the two records StorePictureList wrote.
    PictureCount = 2;
    NextIndex = 1;
    // Read before the first tick, so a picture that cannot be read is reported with its path and
    // not as a staging failure.
    if (const int read = ReadNextEntry(); read != 0) {
        std::fprintf(stderr, "effect-sheet: the picture cannot be read (%d): %s\n", read,
                     options.picture.c_str());
        return false;
    }
    // The load phase comes both before the picture is staged and after it has gone, so it ends the
    // run only once an out tick has been seen.
    bool left_out = false;
    // Indexed by the phase's enum value, so the phases have to stay within 0 to 3.
    int counts[4] = {};
    // The limit ends a run whose effect never finishes, which would otherwise go on collecting
    // images.
    for (int tick = 0; tick < 20000; ++tick) {
        // Taken before Tick, which may move on to another phase, so the label names the phase the
        // tick started in. The tick that ends the way out is still labelled "out", and the next
        // round returns before ticking again.
        const EnginePhase phase = Engine.Phase;
        if (phase == PhaseLoad && left_out)
            return true;
        if (const int result = show.Tick(); result != 0) {
            std::fprintf(stderr, "effect-sheet: staging failed (%d)\n", result);
            return false;
        }
        left_out = left_out || phase == PhaseOut;
        shots.push_back(
            {ImageOf(show.Screen()), QString("%1 %2").arg(PhaseName(phase)).arg(++counts[phase])});
    }
    std::fprintf(stderr, "effect-sheet: the effect did not end within 20000 ticks\n");
    return false;
}

bool WriteFrames(const std::string& directory, const std::vector<Shot>& shots) {
    if (!QDir().mkpath(QString::fromStdString(directory)))
        return false;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        // The index is padded to four digits so that names sort in time order: index 2 labelled
        // "in 1" gives frame-0002-in-1.png. The label is copied because replace changes the string
        // in place.
        const QString name = QString("%1/frame-%2-%3.png")
                                 .arg(QString::fromStdString(directory))
                                 .arg(i, 4, 10, QChar('0'))
                                 .arg(QString(shots[i].label).replace(' ', '-'));
        if (!shots[i].image.save(name, "PNG"))
            return false;
    }
    return true;
}

bool WriteSheet(const Options& options, const std::vector<Shot>& shots) {
    const int thumb_w = options.thumb;
    // Keeps the screen's proportions: 160 wide for 640x480 gives 160 * 480 / 640 = 120. A very
    // wide, low screen would round down to 0, hence the minimum of 1.
    const int thumb_h = std::max(1, thumb_w * options.height / options.width);
    const int label_h = 16;
    const int gap = 4;
    // Fewer shots than columns narrow the sheet. shots must not be empty, or the next line divides
    // by zero; a successful RunEffect has stored at least one out tick.
    const int columns = std::min<int>(options.columns, int(shots.size()));
    // Rounds up, so a part-filled row counts: 20 shots in 8 columns give 27 / 8 = 3 rows.
    const int rows = (int(shots.size()) + columns - 1) / columns;
    QImage sheet(gap + columns * (thumb_w + gap), gap + rows * (thumb_h + label_h + gap),
                 QImage::Format_RGB32);
    sheet.fill(QColor(96, 96, 96));
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::white);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        // With 8 columns of 160x120 thumbnails, shot 9 falls in column 1 of row 1, at x = 4 + 164
        // = 168 and y = 4 + 140 = 144.
        const int x = gap + int(i % std::size_t(columns)) * (thumb_w + gap);
        const int y = gap + int(i / std::size_t(columns)) * (thumb_h + label_h + gap);
        painter.drawImage(QRect(x, y, thumb_w, thumb_h), shots[i].image);
        painter.drawText(QRect(x, y + thumb_h, thumb_w, label_h), Qt::AlignCenter,
                         QString("%1: %2").arg(i).arg(shots[i].label));
    }
    // Painting has to be finished before the image is saved.
    painter.end();
    return sheet.save(QString::fromStdString(options.sheet), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
    // Registered before LoadProgramTexts, which loads its strings from this table.
    win16::RegisterStringTable(win16::ProgramModule(), resources::StringTable());
    // Fonts for the labels need a GUI application, not a display.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt takes the options it knows out of argc and argv, so ParseOptions sees only what is left.
    QGuiApplication application(argc, argv);

    // Everything the run stores stays in a scratch settings directory.
    char scratch[] = "/tmp/effect-sheet-XXXXXX";
    if (mkdtemp(scratch) == nullptr) {
        std::perror("effect-sheet: mkdtemp");
        return 1;
    }
    // Set before any settings are loaded or stored, so the user's own picture list is not
    // overwritten.
    setenv("XDG_CONFIG_HOME", scratch, 1);
    // Has to come before ParseOptions, which may look an effect up by its name.
    tools::LoadProgramTexts();

    Options options;
    if (!ParseOptions(argc, argv, options))
        return Usage();
    // Set after the texts are loaded and before the show runs. Random effects are off so that the
    // effect asked for is the one shown.
    BlackBackground = options.white ? 0 : 1;
    WaitSeconds = 0;
    RandomEffects = 0;

    std::vector<Shot> shots;
    const bool ran = StorePictureList(options) && RunEffect(options, shots);
    // Done before the result is looked at, so a failed run removes its scratch directory too; the
    // pictures are already in memory.
    QDir(scratch).removeRecursively();
    if (!ran)
        return 1;
    if (!options.frames.empty() && !WriteFrames(options.frames, shots)) {
        std::fprintf(stderr, "effect-sheet: cannot write the frames to %s\n",
                     options.frames.c_str());
        return 1;
    }
    if (!options.sheet.empty() && !WriteSheet(options, shots)) {
        std::fprintf(stderr, "effect-sheet: cannot write %s\n", options.sheet.c_str());
        return 1;
    }
    std::printf("%zu frames\n", shots.size());
    return 0;
}
