#pragma once

#include "engine/core/System.h"
#include "engine/net/HttpClient.h"

namespace eng {

// The world's HTTP client: hands finished requests to their callbacks early in each frame,
// and cancels what is still in flight when the world goes away.
class HttpSystem : public System {
  public:
    int order() const override { return -40; }
    void preUpdate() override;
    HttpClient& client() { return client_; }

  private:
    HttpClient client_;
};

}  // namespace eng
