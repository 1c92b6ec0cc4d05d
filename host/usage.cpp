/*
 * Writes the help text and the version line through stdio; the caller picks the stream for the
 * help, while the version goes to stdout.
 */
#include "host/usage.h"

#include "host/version.h"

namespace host {

void PrintUsage(std::FILE* to) {
    // One literal, joined at compile time. fputs neither formats it nor adds a newline, so each
    // line brings its own.
    std::fputs(
        "usage: mirtea /s | -s | s           the show on its own full-screen window\n"
        "       mirtea /c | -c | c | (nothing)\n"
        "                                    the configuration\n"
        "       mirtea --root                the show in $XSCREENSAVER_WINDOW\n"
        "       mirtea [--root] --window-id ID\n"
        "                                    the show in the X window ID (decimal or 0x hex)\n"
        "       mirtea --export DIR [--size WxH] [--seconds N]\n"
        "                                    the show as PNG frames, 20 a second; DIR -: as\n"
        "                                    a YUV4MPEG2 video stream on stdout\n"
        "       mirtea --help | --version\n"
        "Options take one dash or two. --display NAME chooses the X display; the options\n"
        "saver daemons give every hack (--fps, --no-fps, --install, --noinstall, --mono,\n"
        "--pair, --window, --sync, --delay N, --visual V, --geometry G, --bg C, --fg C,\n"
        "--name N, --xrm R) are accepted and do nothing.\n",
        to);
}

void PrintVersion() {
    // MIRTEA_VERSION has to be a string literal, since it is joined to its neighbours at compile
    // time.
    std::fputs("mirtea " MIRTEA_VERSION "\n", stdout);
}

}  // namespace host
