/*
 * Wraps pugixml behind small value types. A node is a raw internal pointer beside a shared pointer
 * that keeps its document alive, and handle() rebuilds the pugixml node for each call. pugixml
 * answers lookups on a null node with empty results, which is why several methods make no check of
 * their own.
 */
#include <pugixml.hpp>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/net/XmlDocument.h"
#include "engine/net/XmlNode.h"

namespace eng {

namespace {
pugi::xml_node handle(pugi::xml_node_struct* n) {
    return pugi::xml_node(n);
}
}  // namespace

std::string XmlNode::name() const {
    return handle(node_).name();
}

XmlNode XmlNode::selectSingleNode(const std::string& path) const {
    if (!node_) return {};
    try {
        const pugi::xpath_node hit = handle(node_).select_node(path.c_str());
        // An expression can also hit an attribute; node() is then null and the result is an empty
        // node.
        return hit.node() ? XmlNode(doc_, hit.node().internal_object()) : XmlNode();
    } catch (const std::exception& e) {
        log::error("XML path \"{}\": {}", path, e.what());
        return {};
    }
}

std::optional<std::string> XmlNode::firstChildText() const {
    const pugi::xml_node first = handle(node_).first_child();
    if (!first || (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata))
        return std::nullopt;
    return std::string(first.value());
}

std::string XmlNode::text() const {
    std::string out;
    // Walks depth first in document order: text x, a child element holding y, then text z give
    // "xyz", where firstChildText() gives "x".
    struct Collect : pugi::xml_tree_walker {
        std::string* out;
        bool for_each(pugi::xml_node& n) override {
            if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) *out += n.value();
            return true;
        }
    } walker;
    walker.out = &out;
    if (node_) handle(node_).traverse(walker);
    return out;
}

XmlNode XmlNode::child(const std::string& name) const {
    const pugi::xml_node c = handle(node_).child(name.c_str());
    return c ? XmlNode(doc_, c.internal_object()) : XmlNode();
}

std::optional<std::string> XmlNode::attribute(const std::string& name) const {
    const pugi::xml_attribute a = handle(node_).attribute(name.c_str());
    if (!a) return std::nullopt;
    return std::string(a.value());
}

XmlDocument XmlDocument::parse(std::string_view text) {
    XmlDocument d;
    auto doc = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result r = doc->load_buffer(text.data(), text.size());
    if (!r) {
        const auto at =
            std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(r.offset, 0)), text.size());
        const auto before = text.substr(0, at);
        const auto line = 1 + std::count(before.begin(), before.end(), '\n');
        const auto lineStart = before.rfind('\n');
        const auto column = at - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
        d.error_ = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                   r.description();
        doc->reset();  // a half-read document must not answer lookups
    }
    d.doc_ = std::move(doc);
    return d;
}

XmlNode XmlDocument::root() const {
    // A default-made document has no error but no doc_ either, so both are tested.
    if (!doc_ || !ok()) return {};
    auto* doc = static_cast<pugi::xml_document*>(doc_.get());
    return XmlNode(doc_, doc->internal_object());
}

}  // namespace eng
