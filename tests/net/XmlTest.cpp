/*
 * Checks how XmlDocument parses text, finds single nodes by path and reports what it cannot read.
 * Most tests parse one settings text and walk from the document to a node and on to its text.
 * Failures come back as values: a document that is not ok, a node that tests false, or an empty
 * optional.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Log.h"
#include "engine/net/XmlDocument.h"

using eng::XmlDocument;

namespace {

// Covers the shapes a setting can take: plain text, an empty element, a nested element and CDATA,
// whose bare & would be an error in ordinary text. A second package repeats an element name, so a
// path that ignored the package could pick the wrong one.
const char* kSettings = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <data>
    <com.duskwardstudio.grimhallow>
      <crossAdLink>https://example.org/app</crossAdLink>
      <intervalInterstitital>300</intervalInterstitital>
      <crossAdImageLink/>
      <firstAdTime><value>30</value></firstAdTime>
      <crossAdLinkInv><![CDATA[https://example.org/?a=1&b=2]]></crossAdLinkInv>
    </com.duskwardstudio.grimhallow>
    <other.game><crossAdLink>not ours</crossAdLink></other.game>
  </data>
</root>)";

}  // namespace

TEST(Xml, SingleNodePathsAndTheTextOfTheFirstChild) {
    const auto doc = XmlDocument::parse(kSettings);
    ASSERT_TRUE(doc.ok()) << doc.error();
    const std::string pkg = "//data/com.duskwardstudio.grimhallow/";
    struct Case {
        std::string path;
        // Needed beside the text: an empty element and a missing one both give no text, and only
        // this tells them apart.
        bool found;
        std::optional<std::string> text;
    } cases[] = {
        {pkg + "crossAdLink", true, "https://example.org/app"},
        {pkg + "intervalInterstitital", true, "300"},
        {pkg + "crossAdImageLink", true, std::nullopt},  // an element without text
        {pkg + "firstAdTime", true, std::nullopt},       // its first child is an element
        {pkg + "crossAdLinkInv", true, "https://example.org/?a=1&b=2"},
        {pkg + "crossAdLinkGone", false, std::nullopt},
        {"//data/other.game/crossAdLink", true, "not ours"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto node = doc.selectSingleNode(c.path);
        EXPECT_EQ(static_cast<bool>(node), c.found);
        // Also called on the node that was not found, which must give nullopt. Only the first
        // child counts, so the 30 inside <value> is not returned for firstAdTime.
        EXPECT_EQ(node.firstChildText(), c.text);
    }
}

TEST(Xml, ANodeOutlivesItsDocumentObject) {
    // The document is a temporary that is gone after this statement, so the node has to keep the
    // parsed tree alive by itself.
    eng::XmlNode n = XmlDocument::parse(kSettings).selectSingleNode("//other.game");
    ASSERT_TRUE(n);
    EXPECT_EQ(n.name(), "other.game");
    EXPECT_EQ(n.child("crossAdLink").text(), "not ours");
}

TEST(Xml, BrokenDocumentsAndPathsAreErrorsNotCrashes) {
    struct Case {
        const char* text;
        // The line the error must name. In the third text the wrong closing tag is on the second
        // line, which shows that lines are really counted.
        const char* where;
    } cases[] = {
        {"", "line 1"},
        {"not xml at all", "line 1"},
        {"<data>\n  <pkg><name>x</pkg>\n</data>", "line 2"},
        {"<data><pkg>", "line 1"},
        {"<data a=\"1></data>", "line 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto doc = XmlDocument::parse(c.text);
        EXPECT_FALSE(doc.ok());
        EXPECT_NE(doc.error().find(c.where), std::string::npos) << doc.error();
        // Searching a document that failed to parse must give an empty node, and that node must
        // still answer.
        EXPECT_FALSE(doc.selectSingleNode("//data/pkg/name"));
        EXPECT_EQ(doc.selectSingleNode("//data/pkg/name").firstChildText(), std::nullopt);
    }
    // Starts after the loop, so only the message about the unfinished path is counted; the
    // document searched here is a good one.
    eng::log::Capture log;
    EXPECT_FALSE(XmlDocument::parse(kSettings).selectSingleNode("//data[@"));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(Xml, EntitiesNeverReadFiles) {
    const auto doc =
        XmlDocument::parse("<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>");
    // A failed parse, a missing node and empty text all end up as "", and each is acceptable. Only
    // the content of the file, with its "root:" entry, would fail.
    const auto text = doc.selectSingleNode("/x").firstChildText().value_or("");
    EXPECT_EQ(text.find("root:"), std::string::npos);
}
