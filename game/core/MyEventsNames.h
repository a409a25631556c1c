/*
 * Gives both sides of the event bus one shared spelling for each fixed event, as compile-time
 * strings with no storage or logic of their own. AtronahKillZoneScript, for instance, passes
 * GAME_CONTROL_TYPE_CHANGED to creature::listen and later the same constant to
 * creature::stopListening.
 */
#pragma once

namespace gh {

// The fixed event names of the bus. State events are the decimal state index; press events
// are the pressed object's name.
struct MyEventsNames {
    static constexpr const char* LANGUAGE_CHANGED = "langChanged";
    static constexpr const char* COINS_COUNT_CHANGED = "COINS_COUNT_CHANGED";
    // The text cannot be worked out from the constant's name: this one drops the underscore and
    // the capitals, while others such as PROGRESS_CHANGED repeat the name exactly.
    static constexpr const char* MASKA_ODEL = "maskaodel";
    static constexpr const char* MASKA_SNYAL = "maskasnyal";
    static constexpr const char* MANTIYA_ODEL = "mantiyaodel";
    static constexpr const char* MANTIYA_SNYAL = "mantiyasnyal";
    static constexpr const char* HERO_DEAD_IN_FIRE = "herodeadinfire";
    static constexpr const char* SOUND_MUTE_CHANGED = "soundmutechanged";
    static constexpr const char* SOUND_VOLUME_CHANGED = "soundvolumechanged";
    static constexpr const char* GAMECONTROL_ALPHA_CHANGED = "GAMECONTROL_ALPHA_CHANGED";
    static constexpr const char* SERVER_DATA_LOADED = "SERVER_DATA_LOADED";
    static constexpr const char* ENERGY_COUNT_CHANGE = "ENERGY_COUNT_CHANGE";
    // Here the text differs from the name in its words too, so anything that spells the event out
    // must use the value.
    static constexpr const char* CONTINUE_GAME_ENERGYOVER = "CONTINUE_GAME_AFTER_DEAD";
    static constexpr const char* GAME_CONTROL_TYPE_CHANGED = "GAME_CONTROL_TYPE_CHANGED";
    static constexpr const char* CONTROL_TYPE_LOCATION_CHANGED = "CONTROL_TYPE_LOCATION_CHANGED";
    static constexpr const char* HERO_ALIVE_CHANGED = "HERO_ALIVE_CHANGED";
    static constexpr const char* PROGRESS_CHANGED = "PROGRESS_CHANGED";
    static constexpr const char* ITEM_TAKEN_TO_HAND = "ITEM_TAKEN_TO_HAND";
    static constexpr const char* CELL_PANEL_OPENED = "CELL_PANEL_OPENED";
    static constexpr const char* CELL_PANEL_CLOZED = "CELL_PANEL_CLOZED";
};

}  // namespace gh
