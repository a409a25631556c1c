#pragma once

#include <memory>
#include <optional>
#include <string>

namespace pugi {
struct xml_node_struct;
}

namespace eng {

// A node of an XmlDocument; it keeps its document alive. An empty node reads as false and
// finds nothing.
class XmlNode {
  public:
    XmlNode() = default;
    explicit operator bool() const { return node_ != nullptr; }

    std::string name() const;
    // The first node an XPath expression finds ("//data/pkg/name"), or an empty node. A
    // malformed expression is one error line.
    XmlNode selectSingleNode(const std::string& path) const;
    // The value of the first child node: the text of <a>text</a>. Nothing when there is no
    // child or the first child is an element.
    std::optional<std::string> firstChildText() const;
    // All text inside, joined.
    std::string text() const;
    XmlNode child(const std::string& name) const;
    std::optional<std::string> attribute(const std::string& name) const;

  private:
    friend class XmlDocument;
    XmlNode(std::shared_ptr<const void> doc, pugi::xml_node_struct* node)
        : doc_(std::move(doc)), node_(node) {}
    std::shared_ptr<const void> doc_;
    pugi::xml_node_struct* node_ = nullptr;
};

}  // namespace eng
