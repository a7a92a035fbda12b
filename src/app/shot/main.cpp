// keyvane-shot: saves a picture of the X display, or of its top-level window whose title
// starts with a given text, as a PNG file. scripts/run uses it to show Keyvane started on a
// virtual display; the end-to-end tests keep pictures of the main window with it.
//
//   keyvane-shot [--wait SECONDS] [--screen] OUT.png [TITLE]
//
// --wait gives the window up to SECONDS to be mapped and drawn: the picture is taken once it
// is not all one colour and two grabs in a row agree. --screen takes the whole screen once the
// window is ready. A picture all of one colour (a display nobody has drawn on yet) is saved
// but reported as a failure.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Title(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netWmName, xcb_atom_t utf8) {
    for (auto [atom, type] : {std::pair{netWmName, utf8}, std::pair{xcb_atom_t(XCB_ATOM_WM_NAME),
                                                                    xcb_atom_t(XCB_ATOM_STRING)}}) {
        auto* r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom, type, 0, 1024), nullptr);
        if (!r)
            continue;
        std::string t(static_cast<const char*>(xcb_get_property_value(r)),
                      static_cast<std::size_t>(xcb_get_property_value_length(r)));
        std::free(r);
        if (!t.empty())
            return t;
    }
    return {};
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    auto* r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_NONE;
    std::free(r);
    return a;
}

// The managed top-level windows, from the window manager's list.
std::vector<xcb_window_t> ClientWindows(xcb_connection_t* c, xcb_window_t root) {
    std::vector<xcb_window_t> out;
    auto* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, Atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 4096),
        nullptr);
    if (!r)
        return out;
    const auto* w = static_cast<const xcb_window_t*>(xcb_get_property_value(r));
    out.assign(w, w + xcb_get_property_value_length(r) / 4);
    std::free(r);
    return out;
}

bool Viewable(xcb_connection_t* c, xcb_window_t w) {
    auto* r = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    const bool viewable = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(r);
    return viewable;
}

// The one colour of a picture that has only one, as #rrggbb; empty when it has more.
std::string OneColour(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != first)
                return {};
    }
    char name[8];
    std::snprintf(name, sizeof name, "#%06x", first & 0xffffffU);
    return name;
}

struct Options {
    int waitMs = 0;
    bool screen = false;
    const char* out = nullptr;
    const char* title = nullptr;
};

class Shooter {
public:
    Shooter(const Options& o, QScreen* screen) : o_(o), screen_(screen) {
        int n = 0;
        c_ = xcb_connect(nullptr, &n);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        name_ = Atom(c_, "_NET_WM_NAME");
        utf8_ = Atom(c_, "UTF8_STRING");
        clock_.start();
    }
    ~Shooter() { xcb_disconnect(c_); }
    Shooter(const Shooter&) = delete;
    Shooter& operator=(const Shooter&) = delete;

    // One try; the exit status once it is decided, else -1 to try again later.
    int Try() {
        const bool lastTry = clock_.elapsed() >= o_.waitMs;
        xcb_window_t window = 0;
        if (o_.title) {
            for (xcb_window_t w : ClientWindows(c_, root_))
                if (Title(c_, w, name_, utf8_).rfind(o_.title, 0) == 0 && Viewable(c_, w))
                    window = w;
            if (!window) {
                if (!lastTry)
                    return -1;
                std::fprintf(stderr, "keyvane-shot: no window titled \"%s...\" is shown\n",
                             o_.title);
                return 1;
            }
        }
        // The window's own contents; the whole screen when no title was given.
        const QImage picture = screen_->grabWindow(o_.screen ? 0 : window).toImage();
        const std::string colour = OneColour(picture);
        const bool settled = o_.waitMs == 0 || (!previous_.isNull() && picture == previous_);
        previous_ = picture;
        if ((!colour.empty() || !settled) && !lastTry)
            return -1;
        if (picture.isNull() || !picture.save(QString::fromLocal8Bit(o_.out), "PNG")) {
            std::fprintf(stderr, "keyvane-shot: cannot save %s\n", o_.out);
            return 1;
        }
        if (!colour.empty()) {
            std::fprintf(stderr,
                         "keyvane-shot: the picture in %s is all one colour (%s): nothing "
                         "was drawn there\n",
                         o_.out, colour.c_str());
            return 1;
        }
        return 0;
    }

private:
    Options o_;
    QScreen* screen_;
    xcb_connection_t* c_;
    xcb_window_t root_;
    xcb_atom_t name_, utf8_;
    QElapsedTimer clock_;
    QImage previous_;
};

int Usage() {
    std::fprintf(stderr, "usage: keyvane-shot [--wait SECONDS] [--screen] OUT.png [TITLE]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        if (std::strcmp(argv[i], "--screen") == 0)
            o.screen = true;
        else if (std::strcmp(argv[i], "--wait") == 0 && i + 1 < argc)
            o.waitMs = std::atoi(argv[++i]) * 1000;
        else
            return Usage();
    }
    if (i >= argc || argc - i > 2)
        return Usage();
    o.out = argv[i];
    o.title = i + 1 < argc ? argv[i + 1] : nullptr;

    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "keyvane-shot: no display\n");
        return 1;
    }
    Shooter shooter(o, screen);
    int rc = shooter.Try();
    if (rc >= 0)
        return rc;
    QTimer retry;
    QObject::connect(&retry, &QTimer::timeout, &app, [&] {
        if ((rc = shooter.Try()) >= 0)
            QGuiApplication::exit(rc);
    });
    retry.start(100);
    return QGuiApplication::exec();
}
