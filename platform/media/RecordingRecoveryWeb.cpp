// The browser backend of RecordingRecovery: a page records nothing into its own folder that a
// crash could leave behind, so there is never anything to recover or remove.
#include "platform/media/RecordingRecovery.h"

std::vector<RecordingRecovery::Leftover> RecordingRecovery::collect(const std::filesystem::path&) { return {}; }

std::uintmax_t RecordingRecovery::wholeLength(const std::filesystem::path&) { return 0; }

bool RecordingRecovery::hasVideo(const std::filesystem::path&) { return false; }

int RecordingRecovery::removeStaleTemporaryFiles(const std::filesystem::path&) { return 0; }

RecordingRecovery::Boxes RecordingRecovery::walk(const std::filesystem::path&) { return {}; }
