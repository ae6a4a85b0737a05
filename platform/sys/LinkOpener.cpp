/*
 * Admits a link by a case-sensitive match of its scheme prefix.
 */
#include "platform/sys/LinkOpener.h"

bool LinkOpener::isAllowed(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("mailto:", 0) == 0;
}
