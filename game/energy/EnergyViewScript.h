#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
class Image;
}  // namespace eng

namespace gh {

// The HUD's energy: a bar whose inner image slides left as energy falls, clipped to its
// frame, and the text "E / 100". A loss shows at once; a gain counts up.
class EnergyViewScript : public eng::Component {
  public:
    static constexpr int stepsCount = 10;
    static constexpr float countStepSeconds = 0.2f;

    eng::Ref<eng::Text> energyText;
    eng::Ref<eng::GameObject> sliderInGO;
    float sliderWidth = 0;
    float currEnergyCount = 0;
    float prevEnergyCount = 0;
    float addEnergyStep = 0;
    float sliderAnimSpeed = 1.3f;
    float tartgetSliderPos = 0;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void onEnergyCountChange(const std::string&, bool);
    // The shown text, for the console and tests.
    std::string shownText() const;
    float sliderPos() const;

  private:
    void showEnergy(bool isOnStart);
    void writeText();
    void setSliderX(float x);
    eng::Sequence countUp();
    eng::Image* sliderImage() const;
    eng::SequenceHandle counting_;
};

}  // namespace gh
