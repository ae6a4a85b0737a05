// The writing side of the settings document. A write walks a path, creating each missing object
// (or array, for a position) on the way, so writing "to" into a parameter its section lacks creates
// that parameter as {"to": ...}. A walk that meets a node of another kind (a text where an object
// should be) refuses the write and returns false: a write never throws and never destroys data.
// Used by the merge, the migrations and the menu's change handlers.
//
//   JsonWriter::set(root, {"sections", "Fluid", "Size", "current"}, 0.4f);
//   JsonWriter::append(root, {"sections", "Color", "Type", "all"}, entry);
//   JsonWriter::remove(root, {"sections", "Fluid", "Fast dissipation"});
#pragma once
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "settings/JsonKey.h"

class JsonWriter {
public:
    using Json = nlohmann::ordered_json;

    // The node at the end of the path, created when missing; null when a node on the way is of
    // another kind. An existing member keeps its place; a new one goes to the end; a position
    // outside an array appends.
    static Json* walk(Json& root, std::initializer_list<JsonKey> path);

    // Sets the node at the end of the path. A float is stored widened to double, an int as an
    // integer. False when the walk was refused.
    static bool set(Json& root, std::initializer_list<JsonKey> path, Json value);

    // Appends to the array at the path; an absent or null member becomes an array of that one
    // element. False when the node there is something else.
    static bool append(Json& root, std::initializer_list<JsonKey> path, Json value);

    // Removes the member (or array element) at the end of the path; nothing when it is not there.
    // Never creates anything on the way. True when something was removed.
    static bool remove(Json& root, std::initializer_list<JsonKey> path);

    // The node at the path without creating anything (a mutable read); null when absent.
    static Json* find(Json& root, std::initializer_list<JsonKey> path);
};
