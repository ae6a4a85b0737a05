/*
 * Runs one delayed lookup of the settings document and drops the result.
 */
#include "app/StartupPrefetch.h"

#include "settings/SettingsDocument.h"

void StartupPrefetch::start() {
    invoke("prefetch", delay, [] { SettingsDocument::builtInObject("settingsAndroid"); });
}
