// Another program that holds a key, for the end-to-end test of a global key that is taken: grabs
// the key with the modifiers given on the root window in every CapsLock and NumLock state, says
// so, and keeps it until it is ended.
//   key_holder KEYSYM MODIFIERS   (hexadecimal: ffc0 5 is Ctrl+Shift+F3)
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fputs("usage: key_holder KEYSYM MODIFIERS\n", stderr);
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fputs("key_holder: no X display\n", stderr);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, std::strtoul(argv[1], nullptr, 16));
    if (codes == nullptr || codes[0] == XCB_NO_SYMBOL) {
        std::fputs("key_holder: no such key\n", stderr);
        return 1;
    }
    const auto held = static_cast<std::uint16_t>(std::strtoul(argv[2], nullptr, 16));
    const std::uint16_t lockStates[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                        XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
    for (const std::uint16_t locks : lockStates) {
        const xcb_void_cookie_t grab = xcb_grab_key_checked(connection, 0, root, held | locks, codes[0],
                                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(connection, grab)) {
            std::fprintf(stderr, "key_holder: grab refused (error %d)\n", error->error_code);
            return 1;
        }
    }
    std::puts("grabbed");
    std::fflush(stdout);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection))
        std::free(event);
    return 0;
}
