// A module for the loader's tests: its one function says that it was loaded.
extern "C" int zhidu_loadable_module_answer();

int zhidu_loadable_module_answer() {
    return 42;
}
