// The answer a gallery operation gives about access to the user's pictures and videos. The names
// are written to the log as they stand. A desktop needs no permission, so it always answers Granted.
#pragma once
#include <string>

enum class Permission { Denied, Granted, ShouldAsk };

inline std::string permissionName(Permission permission) {
    switch (permission) {
        case Permission::Denied: return "Denied";
        case Permission::Granted: return "Granted";
        case Permission::ShouldAsk: return "ShouldAsk";
    }
    return "Denied";
}
