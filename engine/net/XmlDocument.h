#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/net/XmlNode.h"

namespace eng {

// A parsed XML text (pugixml). A broken text gives a document that is not ok(), says where
// it broke, and finds nothing; DTDs and external entities are never read.
class XmlDocument {
  public:
    static XmlDocument parse(std::string_view text);

    bool ok() const { return error_.empty(); }
    // "line L, column C: reason" when not ok.
    const std::string& error() const { return error_; }
    XmlNode root() const;
    XmlNode selectSingleNode(const std::string& path) const {
        return root().selectSingleNode(path);
    }

  private:
    std::shared_ptr<void> doc_;
    std::string error_;
};

}  // namespace eng
