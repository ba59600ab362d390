// Global keys on X11: passive key grabs on the root window, through Qt's own xcb connection, and
// their presses picked out of Qt's event stream before Qt sees them.
#include "platform/global_keys.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QTimer>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace zhidu {
namespace {

// The modifiers a key combination is told by; the rest (Lock, NumLock as Mod2, the others) may be
// in any state.
constexpr std::uint16_t kCombinationModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
// CapsLock and NumLock change the modifier state, so each grab is made in all four of their states.
constexpr std::array<std::uint16_t, 4> kLockStates = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                      XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// XF86Switch_VT_1 to _12, and how many key symbols of a key code the core keyboard map lists at
// most (two groups of two levels, and the levels beyond, such as the one of Ctrl+Alt).
constexpr xcb_keysym_t kSwitchToConsole1 = 0x1008fe01;
constexpr xcb_keysym_t kSwitchToConsole12 = 0x1008fe0c;
constexpr int kKeymapColumns = 8;

struct XKey {
    xcb_keysym_t symbol;
    std::uint16_t modifiers;
};

// The X key symbols of the keys a choice can hold outside the function keys and the printable ones.
constexpr std::pair<Qt::Key, xcb_keysym_t> kOtherKeys[] = {
    {Qt::Key_Escape, 0xff1b},   {Qt::Key_Tab, 0xff09},   {Qt::Key_Backspace, 0xff08},
    {Qt::Key_Return, 0xff0d},   {Qt::Key_Enter, 0xff8d}, {Qt::Key_Insert, 0xff63},
    {Qt::Key_Delete, 0xffff},   {Qt::Key_Pause, 0xff13}, {Qt::Key_Print, 0xff61},
    {Qt::Key_Home, 0xff50},     {Qt::Key_Left, 0xff51},  {Qt::Key_Up, 0xff52},
    {Qt::Key_Right, 0xff53},    {Qt::Key_Down, 0xff54},  {Qt::Key_PageUp, 0xff55},
    {Qt::Key_PageDown, 0xff56}, {Qt::Key_End, 0xff57}};

std::optional<xcb_keysym_t> SymbolOf(Qt::Key key) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return 0xffbe + (key - Qt::Key_F1);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'a' + (key - Qt::Key_A); // the unshifted symbol
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) return static_cast<xcb_keysym_t>(key);
    for (const auto& [qtKey, symbol] : kOtherKeys)
        if (qtKey == key) return symbol;
    return std::nullopt;
}

std::optional<XKey> XKeyOf(const QKeySequence& sequence) {
    if (sequence.isEmpty()) return std::nullopt;
    const QKeyCombination combination = sequence[0];
    const std::optional<xcb_keysym_t> symbol = SymbolOf(combination.key());
    if (!symbol) return std::nullopt;
    const Qt::KeyboardModifiers held = combination.keyboardModifiers();
    std::uint16_t modifiers = 0;
    if (held & Qt::ShiftModifier) modifiers |= XCB_MOD_MASK_SHIFT;
    if (held & Qt::ControlModifier) modifiers |= XCB_MOD_MASK_CONTROL;
    if (held & Qt::AltModifier) modifiers |= XCB_MOD_MASK_1;
    if (held & Qt::MetaModifier) modifiers |= XCB_MOD_MASK_4;
    return XKey{*symbol, modifiers};
}

class X11GlobalKeys : public GlobalKeys, private QAbstractNativeEventFilter {
  public:
    X11GlobalKeys(xcb_connection_t* connection, xcb_window_t root) : connection_(connection), root_(root) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    // Qt's connection closes with the application; a server that lost the client drops its grabs.
    ~X11GlobalKeys() override {
        if (QCoreApplication::instance() == nullptr) return;
        ReleaseAll();
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    X11GlobalKeys(const X11GlobalKeys&) = delete;
    X11GlobalKeys& operator=(const X11GlobalKeys&) = delete;

    void Grab(int id, const QKeySequence& key, std::function<void()> pressed,
              std::function<void(Result)> done) override {
        Release(id);
        const std::optional<XKey> xkey = XKeyOf(key);
        std::vector<xcb_keycode_t> codes = xkey ? CodesOf(xkey->symbol) : std::vector<xcb_keycode_t>{};
        if (codes.empty()) {
            done(Result::Unsupported);
            return;
        }
        if (SwitchesConsole(codes, xkey->modifiers)) {
            done(Result::Unsupported);
            return;
        }
        const Result result = GrabCodes(codes, xkey->modifiers);
        if (result == Result::Grabbed)
            grabs_.push_back({id, xkey->modifiers, std::move(codes), std::move(pressed)});
        done(result);
    }

    void ReleaseAll() override {
        for (const KeyGrab& grab : grabs_)
            Ungrab(grab.codes, grab.modifiers);
        grabs_.clear();
        xcb_flush(connection_);
    }

  private:
    struct KeyGrab {
        int id;
        std::uint16_t modifiers;
        std::vector<xcb_keycode_t> codes;
        std::function<void()> pressed;
    };

    // Every key code that produces `symbol` on the present keyboard map.
    std::vector<xcb_keycode_t> CodesOf(xcb_keysym_t symbol) const {
        std::vector<xcb_keycode_t> codes;
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
        if (symbols == nullptr) return codes;
        if (xcb_keycode_t* found = xcb_key_symbols_get_keycode(symbols, symbol)) {
            for (const xcb_keycode_t* code = found; *code != XCB_NO_SYMBOL; ++code)
                codes.push_back(*code);
            std::free(found);
        }
        xcb_key_symbols_free(symbols);
        return codes;
    }

    // The usual keyboard maps give Ctrl+Alt+F1 to F12 the action of switching to a text console,
    // which the X server carries out (Xorg) or drops (Xvfb) before any grab sees the key.
    bool SwitchesConsole(const std::vector<xcb_keycode_t>& codes, std::uint16_t modifiers) const {
        constexpr std::uint16_t kCtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
        if ((modifiers & kCtrlAlt) != kCtrlAlt) return false;
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
        if (symbols == nullptr) return false;
        bool switches = false;
        for (const xcb_keycode_t code : codes)
            for (int column = 0; column < kKeymapColumns; ++column) {
                const xcb_keysym_t symbol = xcb_key_symbols_get_keysym(symbols, code, column);
                switches = switches || (symbol >= kSwitchToConsole1 && symbol <= kSwitchToConsole12);
            }
        xcb_key_symbols_free(symbols);
        return switches;
    }

    // All grabs are sent before the first answer is awaited; one refused leaves none standing.
    Result GrabCodes(const std::vector<xcb_keycode_t>& codes, std::uint16_t modifiers) {
        std::vector<xcb_void_cookie_t> requests;
        for (const xcb_keycode_t code : codes)
            for (const std::uint16_t locks : kLockStates)
                requests.push_back(xcb_grab_key_checked(connection_, 0, root_, modifiers | locks, code,
                                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        Result result = Result::Grabbed;
        for (const xcb_void_cookie_t request : requests) {
            xcb_generic_error_t* error = xcb_request_check(connection_, request);
            if (error == nullptr) continue;
            if (result == Result::Grabbed || error->error_code == XCB_ACCESS)
                result = error->error_code == XCB_ACCESS ? Result::Taken : Result::Unsupported;
            std::free(error);
        }
        if (result != Result::Grabbed) Ungrab(codes, modifiers);
        return result;
    }

    // A client's ungrab releases only its own grabs, so one that never stood is harmless.
    void Ungrab(const std::vector<xcb_keycode_t>& codes, std::uint16_t modifiers) {
        for (const xcb_keycode_t code : codes)
            for (const std::uint16_t locks : kLockStates)
                xcb_ungrab_key(connection_, code, root_, modifiers | locks);
    }

    void Release(int id) {
        for (auto grab = grabs_.begin(); grab != grabs_.end(); ++grab) {
            if (grab->id != id) continue;
            Ungrab(grab->codes, grab->modifiers);
            xcb_flush(connection_);
            grabs_.erase(grab);
            return;
        }
    }

    // The press is acted on after the event, not inside Qt's event dispatch.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS) return false;
        const auto* press = static_cast<const xcb_key_press_event_t*>(message);
        if (press->root != root_ || press->event != root_) return false;
        for (const KeyGrab& grab : grabs_) {
            const bool sameKey =
                std::find(grab.codes.begin(), grab.codes.end(), press->detail) != grab.codes.end();
            if (!sameKey || (press->state & kCombinationModifiers) != grab.modifiers) continue;
            QTimer::singleShot(0, &afterEvent_, grab.pressed);
            return true;
        }
        return false;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    std::vector<KeyGrab> grabs_;
    QObject afterEvent_; // no press is acted on once the grabs are gone
};

} // namespace

std::unique_ptr<GlobalKeys> MakeX11GlobalKeys() {
    auto* app = qGuiApp;
    auto* x11 = app != nullptr ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) return nullptr;
    xcb_connection_t* connection = x11->connection();
    // The first screen's root: Qt's connection opens the display's default screen, the first on
    // every single-screen display.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr) return nullptr;
    return std::make_unique<X11GlobalKeys>(connection, screen->root);
}

} // namespace zhidu
