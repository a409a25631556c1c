/*
 * Holds one energy number, charges it by a price table and refills it by a second table. Every
 * write to the number goes through CurrEnergy, apart from the load in awake, so saving and
 * announcing cannot be skipped. Other code reaches it through Instance or the IEnergyModel seam,
 * both filled in awake. A temporary low mode makes readers see zero while the stored number stays
 * as it was.
 */
#include "game/energy/EnergyManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/EventManager.h"
#include "game/core/MyEventsNames.h"
#include "game/core/Seam.h"
#include "game/services/AnalyticsManager.h"

namespace gh {

namespace {
// What a charge sends to analytics; postChargeLater looks at name first, then type, then intType,
// and the first of the last two that is set becomes the parameter.
struct ChargeEvent {
    const char* name;  // null: the charge is not reported
    const char* type;  // null: no parameter (or an int one)
    int intType;       // > 0: the integer parameter
};

ChargeEvent chargeEventOf(decEnergyType t) {
    using D = decEnergyType;
    switch (t) {
        case D::freeBezlik:
            return {"Free_Bezlik", nullptr, 0};
        case D::useMagicFroze:
            return {"Use_Magic", "froze", 0};
        case D::useMagicMouse:
            return {"Use_Magic", "mouse", 0};
        case D::useMagicMaska:
            return {"Use_Magic", "maska", 0};
        case D::useMagicMantiya:
            return {"Use_Magic", "mantiya", 0};
        case D::openLockPrice1:
            return {"Break_Lock", nullptr, 1};
        case D::openLockPrice2:
            return {"Break_Lock", nullptr, 2};
        case D::openLockPrice3:
            return {"Break_Lock", nullptr, 3};
        case D::decOnDementorTakePerSecond:
            return {"Damage", "dementorOnSecond", 0};
        case D::damageMnogolik:
            return {"Damage", "mnogolik", 0};
        case D::damageDementor:
            return {"Damage", "dementor", 0};
        case D::damageMouse:
            return {"Damage", "mouse", 0};
        case D::damageNevidimka:
            return {"Damage", "nevidimka", 0};
        case D::damageAtronah:
            return {"Damage", "atrohah", 0};
        case D::damageFire:
            return {"Damage", "fire", 0};
        case D::damageKolya:
            return {"Damage", "kolya", 0};
        case D::damagePauk:
            return {"Damage", "pauk", 0};
        case D::damageRicar:
            return {"Damage", "ricar", 0};
        case D::mnogolikZone0:
            return {"Damage", "mnogolikZone0", 0};
        // These two charges leave no report: the null name makes postChargeLater stop.
        case D::none:
        case D::killHero:
            break;
    }
    return {nullptr, nullptr, 0};
}

std::size_t indexOf(decEnergyType t) {
    return static_cast<std::size_t>(t);
}
}  // namespace

// The tables are indexed by the enumerations' numbers, so a new charge type needs a price here and
// a large enough decEnergyCount. A type without a line here would cost 0.
EnergyManager::EnergyManager() {
    using D = decEnergyType;
    auto price = [this](D t, float p) { decEnergyCount[indexOf(t)] = p; };
    price(D::none, 0);
    price(D::freeBezlik, 50);
    price(D::killHero, 50);
    price(D::useMagicFroze, 25);
    price(D::decOnDementorTakePerSecond, 5);
    price(D::openLockPrice1, 15);
    price(D::openLockPrice2, 25);
    price(D::openLockPrice3, 50);
    price(D::useMagicMouse, 10);
    price(D::useMagicMaska, 10);
    price(D::useMagicMantiya, 10);
    price(D::damageMnogolik, 25);
    price(D::damageDementor, 30);
    price(D::damageMouse, 25);
    price(D::damageNevidimka, 25);
    price(D::damageAtronah, 30);
    price(D::damageFire, 25);
    price(D::damageKolya, 25);
    price(D::damagePauk, 25);
    price(D::damageRicar, 25);
    price(D::mnogolikZone0, 10);
    // The numbers are 0, 1 and 3, so slot 2 stays 0 and is not a refill.
    addEnergyCount[static_cast<int>(addEnergyType::miniGame)] = 50;
    addEnergyCount[static_cast<int>(addEnergyType::rewardAd)] = 50;
    addEnergyCount[static_cast<int>(addEnergyType::simple)] = 25;
}

void EnergyManager::awake() {
    // A second manager stays unregistered, and registered_ keeps its onDestroy from detaching the
    // first one.
    if (Instance) return;
    Instance = this;
    registered_ = true;
    const auto& prefs = eng::Prefs::instance();
    // A missing key means nothing was saved yet; a saved 0 is a real value and is kept.
    currEnergy = prefs.hasKey(currEnergyKey) ? prefs.getFloat(currEnergyKey) : startEnergy;
    Seam<IEnergyModel>::attach(this);
}

void EnergyManager::onDestroy() {
    if (!registered_) return;
    Seam<IEnergyModel>::detach(this);
    if (Instance.get() == this) Instance.reset();
}

EnergyManager::EnergyLevel EnergyManager::levelOf(float e) {
    if (e > 90) return EnergyLevel::full;
    if (e > 70) return EnergyLevel::damageLevel1;
    if (e > 35) return EnergyLevel::damageLevel2;
    if (e > 15) return EnergyLevel::damageLevel3;
    return EnergyLevel::damageLevel4;
}

EnergyManager::EnergyLevel EnergyManager::getEnergyLevel() const {
    return isTempLowEnergyMode ? EnergyLevel::damageLevel4 : levelOf(currEnergy);
}

float EnergyManager::GetEnergyDecCount(decEnergyType type) const {
    const std::size_t i = indexOf(type);
    // An out-of-range type is logged and costs nothing, which keeps the read inside the array.
    if (i >= decEnergyCount.size()) {
        eng::log::error("EnergyManager: no price for type {}", static_cast<int>(type));
        return 0;
    }
    return decEnergyCount[i];
}

bool EnergyManager::haveEnoughEnergy(decEnergyType type) const {
    // Strictly more than the price, so paying never empties the hero: 50 energy cannot buy a price
    // of 50. In the low mode the answer is no even for a price of 0.
    return GetCurrEnergy() > GetEnergyDecCount(type);
}

// The number is stored and saved before the event, because listeners read it back through
// GetCurrEnergy.
void EnergyManager::CurrEnergy(float e) {
    currEnergy = e;
    eng::Prefs::instance().setFloat(currEnergyKey, e);
    EventManager::TriggerEvent(MyEventsNames::ENERGY_COUNT_CHANGE, true);
}

bool EnergyManager::decEnergy(decEnergyType type) {
    // The low mode only hides the energy while the first dialogue is up: a charge then takes its
    // price from the energy the player has, never the whole of it.
    const float left = currEnergy - GetEnergyDecCount(type);
    // Clamped to an exact 0, which the comparison below relies on. With 20 left, a blow of 25
    // stores 0 and returns true; with 30 left it stores 5 and returns false.
    CurrEnergy(left < 0 ? 0 : left);
    // The report waits a frame so that a blow's own reactions come first.
    startSequence(postChargeLater(type));
    return currEnergy == 0;
}

eng::Sequence EnergyManager::postChargeLater(decEnergyType type) {
    co_await eng::nextFrame();
    const ChargeEvent ev = chargeEventOf(type);
    if (!ev.name) co_return;
    if (ev.type)
        AnalyticsManager::postAnalytics(ev.name, "type", ev.type);
    else if (ev.intType > 0)
        AnalyticsManager::postAnalytics(ev.name, "type", ev.intType);
    else
        AnalyticsManager::postAnalytics(ev.name);
}

int EnergyManager::GetEnergyAddCountInt(addEnergyType type) const {
    return static_cast<int>(addEnergyCount[static_cast<std::size_t>(type)]);
}

void EnergyManager::addEnergy(addEnergyType type) {
    addEnergy(addEnergyCount[static_cast<std::size_t>(type)]);
}

namespace {
// Guards the cast and the table index for callers that pass plain numbers: 2, negatives and
// anything above 3 are refused.
bool isRefillType(int type) {
    return type == 0 || type == 1 || type == 3;
}
}  // namespace

int EnergyManager::GetEnergyAddCountInt(int type) const {
    return isRefillType(type) ? GetEnergyAddCountInt(static_cast<addEnergyType>(type)) : 0;
}

void EnergyManager::addEnergyOfType(int type) {
    if (isRefillType(type)) addEnergy(static_cast<addEnergyType>(type));
}

// There is no upper limit: 80 plus a refill of 50 gives 130.
void EnergyManager::addEnergy(float count) {
    eng::log::info("addEnergy {}", count);
    CurrEnergy(GetCurrEnergy() + count);
}

// Nothing is saved here; the event only makes listeners read the energy again, now as 0 and
// damageLevel4.
void EnergyManager::setTempLowEnergy() {
    isTempLowEnergyMode = true;
    EventManager::TriggerEvent(MyEventsNames::ENERGY_COUNT_CHANGE, true);
}

void EnergyManager::setCurrEnergyAfterTempLowEnergy() {
    isTempLowEnergyMode = false;
    EventManager::TriggerEvent(MyEventsNames::ENERGY_COUNT_CHANGE, true);
}

void EnergyManager::onStartNewGameInit() {
    // Outside the low mode this only tops up: 40 becomes 100, while 130 is kept.
    if (GetCurrEnergy() < startEnergy) CurrEnergy(startEnergy);
}

}  // namespace gh
