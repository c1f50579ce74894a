#include "platform/cups_library.h"

#include <dlfcn.h>

namespace platform {

namespace {

// The soname of libcups2, which the -dev package's libcups.so only points at.
constexpr const char* LibraryName = "libcups.so.2";

struct Loaded {
    CupsLibrary calls{};
    bool ok = false;
    std::string error;
};

template <typename Function> bool Bind(void* handle, const char* name, Function& slot,
                                       std::string& error) {
    void* symbol = ::dlsym(handle, name);
    if (symbol == nullptr) {
        error = std::string(LibraryName) + " has no " + name;
        return false;
    }
    slot = reinterpret_cast<Function>(symbol);
    return true;
}

Loaded Load() {
    Loaded loaded;
    void* handle = ::dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        loaded.error = std::string("the CUPS library cannot be loaded (") +
                       (why != nullptr ? why : LibraryName) + ")";
        return loaded;
    }
    CupsLibrary& c = loaded.calls;
    std::string& e = loaded.error;
    loaded.ok = Bind(handle, "cupsGetNamedDest", c.getNamedDest, e) &&
                Bind(handle, "cupsFreeDests", c.freeDests, e) &&
                Bind(handle, "cupsGetOption", c.getOption, e) &&
                Bind(handle, "cupsCopyDestInfo", c.copyDestInfo, e) &&
                Bind(handle, "cupsFreeDestInfo", c.freeDestInfo, e) &&
                Bind(handle, "cupsCreateDestJob", c.createDestJob, e) &&
                Bind(handle, "cupsStartDestDocument", c.startDestDocument, e) &&
                Bind(handle, "cupsWriteRequestData", c.writeRequestData, e) &&
                Bind(handle, "cupsFinishDestDocument", c.finishDestDocument, e) &&
                Bind(handle, "cupsLastError", c.lastError, e) &&
                Bind(handle, "cupsLastErrorString", c.lastErrorString, e) &&
                Bind(handle, "cupsServer", c.server, e) &&
                Bind(handle, "cupsEncryption", c.encryption, e) &&
                Bind(handle, "ippPort", c.ippPort, e) &&
                Bind(handle, "httpConnect2", c.httpConnect2, e) &&
                Bind(handle, "httpClose", c.httpClose, e);
    // The handle stays open: jobs are finished at exit, after any caller could close it.
    return loaded;
}

} // namespace

const CupsLibrary* LoadCupsLibrary(std::string& error) {
    static const Loaded loaded = Load();
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.calls;
}

} // namespace platform
