/*
 * Sends lines to standard error and to the innermost capture, with one mutex guarding the capture
 * chain, the collected lines and the quiet flag.
 */
#include "platform/sys/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {
std::mutex logMutex;
Log::Capture* activeCapture = nullptr;
bool quietOutput = false;
}  // namespace

void Log::write(const std::string& line) {
    std::lock_guard<std::mutex> lock(logMutex);
    if (activeCapture) activeCapture->collected.push_back(line);
    if (!quietOutput) std::fprintf(stderr, "%s\n", line.c_str());
}

void Log::setQuiet(bool quiet) {
    std::lock_guard<std::mutex> lock(logMutex);
    quietOutput = quiet;
}

Log::Capture::Capture() {
    std::lock_guard<std::mutex> lock(logMutex);
    outer = activeCapture;
    activeCapture = this;
}

Log::Capture::~Capture() {
    std::lock_guard<std::mutex> lock(logMutex);
    // Puts the enclosing capture back, which relies on captures ending in the reverse order of
    // their creation.
    activeCapture = outer;
}

std::vector<std::string> Log::Capture::lines() const {
    std::lock_guard<std::mutex> lock(logMutex);
    return collected;
}

bool Log::Capture::contains(const std::string& text) const {
    // Searches a copy, because lines() takes the mutex itself; holding it here as well would
    // deadlock.
    auto all = lines();
    return std::any_of(all.begin(), all.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}
