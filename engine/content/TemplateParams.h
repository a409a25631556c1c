#pragma once

#include "engine/content/LoadContext.h"
#include "engine/content/Resources.h"

namespace eng {

// A template's parameters: its root declares them with their defaults,
//   "params": {"state": 50, "item": 17, "label": null}   (null: the instance must give it)
// and any string value in the template that is exactly "$state" takes the parameter's value.
// An instance passes {"template": ..., "params": {"state": "doorState_new1"}}. A template
// used inside another receives only what that one passes it in its own "params".
class TemplateParams {
  public:
    // The description to build for one instance: the root with its parameters put in (in
    // `scratch`), or the root itself when it has none. The instance's faults go to `at`,
    // the template's own to `inner`; null when any was found.
    static const Json* expand(const Template& tpl, const Json* given, Json& scratch,
                              LoadContext& at, LoadContext& inner);
};

}  // namespace eng
