/*
 * Polls an address to learn whether the game is online and limits how often the no-internet
 * message appears. The endless sequence begun by startProbe writes isConnect, which show reads
 * together with mayShow before it opens the message.
 */
#include "game/services/NoInternetScript.h"

#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "game/core/IGeneralUi.h"
#include "game/core/Seam.h"

namespace gh {

void NoInternetScript::awake() {
    if (!Instance) Instance = this;
}

void NoInternetScript::onDestroy() {
    if (request_) eng::HttpClient::cancel(request_);
    if (Instance.get() == this) Instance.reset();
}

// With no UI the method leaves before clearing mayShow, so the next call can still show the
// message.
void NoInternetScript::show() {
    if (isConnect || !mayShow) return;
    IGeneralUi* ui = Seam<IGeneralUi>::get("no-internet message");
    if (!ui) return;
    // The close button waits out the message box's countdown.
    ui->showMenuMsg(ui->uiText(noInternetTextRow), 0, "", true);
    mayShow = false;
    startSequence(allowShowLater());
}

eng::Sequence NoInternetScript::allowShowLater() {
    co_await eng::realSeconds(showPause);
    mayShow = true;
}

void NoInternetScript::startProbe() {
    if (probing_) return;
    probing_ = true;
    startSequence(probe());
}

eng::Sequence NoInternetScript::probe() {
    for (;;) {
        // The reply and the waiting sequence share this slot. Empty means no reply yet, and a
        // request id of 0 counts as a failed probe at once.
        auto answer = std::make_shared<std::optional<bool>>();
        request_ = eng::HttpClient::get(checkUrl, probeTimeout,
                                        [answer](const eng::HttpResult& r) { *answer = r.ok; });
        if (!request_) *answer = false;
        while (!answer->has_value()) co_await eng::nextFrame();
        request_ = 0;
        isConnect = **answer;
        if (!isConnect) eng::log::info("no internet: " + checkUrl);
        co_await eng::realSeconds(isConnect ? retryAfterSuccess : retryAfterFailure);
    }
}

}  // namespace gh
