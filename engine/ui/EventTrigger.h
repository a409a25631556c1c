#pragma once

#include <vector>

#include "engine/content/Callback.h"
#include "engine/core/Component.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace eng {

// Pointer events of its object as callback lists, for scene content and for game code that
// adds an entry at run time (a click sound, a press on an inventory cell). Only the event
// types it has entries for are taken; the others bubble on to the parents.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
  public:
    struct Entry {
        PointerEventType eventID = PointerEventType::PointerClick;
        CallbackList callback;
    };
    std::vector<Entry> triggers;

    bool wantsFrameCalls() const override { return false; }

    // The entry of that event type, made when missing.
    CallbackList& entry(PointerEventType type);
    void addListener(PointerEventType type, Delegate<> listener);
    // The event being delivered, for listeners that want the finger or its position.
    const PointerEventData* currentEvent() const { return current_; }

    bool handlesPointerEvent(PointerEventType type) const override;
    void onPointerEnter(PointerEventData& e) override { run(PointerEventType::PointerEnter, e); }
    void onPointerExit(PointerEventData& e) override { run(PointerEventType::PointerExit, e); }
    void onPointerDown(PointerEventData& e) override { run(PointerEventType::PointerDown, e); }
    void onPointerUp(PointerEventData& e) override { run(PointerEventType::PointerUp, e); }
    void onPointerClick(PointerEventData& e) override { run(PointerEventType::PointerClick, e); }
    void onBeginDrag(PointerEventData& e) override { run(PointerEventType::BeginDrag, e); }
    void onDrag(PointerEventData& e) override { run(PointerEventType::Drag, e); }
    void onEndDrag(PointerEventData& e) override { run(PointerEventType::EndDrag, e); }

  private:
    void run(PointerEventType type, PointerEventData& e);
    const PointerEventData* current_ = nullptr;
};

}  // namespace eng
