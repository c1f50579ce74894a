// libcups, loaded the first time a "cups:" target is used. Linking it would load some thirty
// libraries (TLS, Kerberos, D-Bus, ...) into every run of every program, most of a short run's
// start-up, for the few runs that print through CUPS.
#pragma once

#include <cups/cups.h>
#include <string>

namespace platform {

// The libcups calls the CUPS targets make, with the library's own signatures.
struct CupsLibrary {
    decltype(&::cupsGetNamedDest) getNamedDest;
    decltype(&::cupsFreeDests) freeDests;
    decltype(&::cupsGetOption) getOption;
    decltype(&::cupsCopyDestInfo) copyDestInfo;
    decltype(&::cupsFreeDestInfo) freeDestInfo;
    decltype(&::cupsCreateDestJob) createDestJob;
    decltype(&::cupsStartDestDocument) startDestDocument;
    decltype(&::cupsWriteRequestData) writeRequestData;
    decltype(&::cupsFinishDestDocument) finishDestDocument;
    decltype(&::cupsLastError) lastError;
    decltype(&::cupsLastErrorString) lastErrorString;
    decltype(&::cupsServer) server;
    decltype(&::cupsEncryption) encryption;
    decltype(&::ippPort) ippPort;
    decltype(&::httpConnect2) httpConnect2;
    decltype(&::httpClose) httpClose;
};

// The library, loaded on the first call and kept for the run; nullptr when it cannot be loaded
// or lacks a call, with the reason in `error` on every such call.
const CupsLibrary* LoadCupsLibrary(std::string& error);

} // namespace platform
