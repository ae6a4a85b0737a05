/*
 * Resolves a path of names and positions one key at a time. walk, and through it set and append,
 * uses the creating step; find and remove use the looking one, and a null from either ends the
 * walk as a refusal. Creation begins at the first missing or null node, and below it each node is
 * new and null, so no mismatch can follow: a refused write has changed nothing.
 */
#include "settings/JsonWriter.h"

#include <iterator>

using Json = JsonWriter::Json;

namespace {
// One creating step; null when `node` is of another kind.
Json* step(Json& node, const JsonKey& key) {
    if (key.isName()) {
        if (node.is_null()) node = Json::object();
        if (!node.is_object()) return nullptr;
        auto found = node.find(key.name());
        if (found != node.end()) return &*found;
        return &node[std::string(key.name())];  // appended at the end, as null
    }
    if (node.is_null()) node = Json::array();
    if (!node.is_array()) return nullptr;
    // A position past the end does not pad the array: key 5 in an array of two appends, and the
    // new node sits at position 2.
    if (key.index() < node.size()) return &node[key.index()];
    node.push_back(nullptr);
    return &node.back();
}

// One reading step on a mutable tree; null when absent.
Json* peek(Json& node, const JsonKey& key) {
    if (key.isName()) {
        if (!node.is_object()) return nullptr;
        auto found = node.find(key.name());
        return found == node.end() ? nullptr : &*found;
    }
    if (!node.is_array() || key.index() >= node.size()) return nullptr;
    return &node[key.index()];
}
}  // namespace

Json* JsonWriter::walk(Json& root, std::initializer_list<JsonKey> path) {
    Json* node = &root;
    for (const auto& key : path) {
        node = step(*node, key);
        if (!node) return nullptr;
    }
    return node;
}

Json* JsonWriter::find(Json& root, std::initializer_list<JsonKey> path) {
    Json* node = &root;
    for (const auto& key : path) {
        node = peek(*node, key);
        if (!node) return nullptr;
    }
    return node;
}

bool JsonWriter::set(Json& root, std::initializer_list<JsonKey> path, Json value) {
    Json* node = walk(root, path);
    if (!node) return false;
    *node = std::move(value);
    return true;
}

bool JsonWriter::append(Json& root, std::initializer_list<JsonKey> path, Json value) {
    Json* node = walk(root, path);
    if (!node) return false;
    // walk hands back null for a member it has just created, so this covers both a new member and
    // a stored null.
    if (node->is_null()) *node = Json::array();
    if (!node->is_array()) return false;
    node->push_back(std::move(value));
    return true;
}

bool JsonWriter::remove(Json& root, std::initializer_list<JsonKey> path) {
    // The root has no parent to be erased from, and std::prev below needs at least one key.
    if (path.size() == 0) return false;
    Json* parent = &root;
    auto last = std::prev(path.end());
    for (auto key = path.begin(); key != last; ++key) {
        parent = peek(*parent, *key);
        if (!parent) return false;
    }
    if (last->isName()) return parent->is_object() && parent->erase(std::string(last->name())) > 0;
    if (!parent->is_array() || last->index() >= parent->size()) return false;
    parent->erase(last->index());
    return true;
}
