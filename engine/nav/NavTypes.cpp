/*
 * Makes two navigation components known to the type registry by name, tying each exposed field or
 * operation to a C++ member pointer. Renaming a member breaks the build here, while the registered
 * string can stay as it is.
 */
#include "engine/nav/NavTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshLink.h"

namespace eng {

void registerNavTypes() {
    TypeRegistry::instance()
        .component<NavMeshAgent>("NavMeshAgent")
        .field("speed", &NavMeshAgent::speed)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("baseOffset", &NavMeshAgent::baseOffset)
        .field("autoBraking", &NavMeshAgent::autoBraking)
        .field("updatePosition", &NavMeshAgent::updatePosition)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .op("resetPath", &NavMeshAgent::resetPath)
        .op("setIsStopped", &NavMeshAgent::setIsStopped);
    // A link exposes data only; unlike the agent above, it registers no operations.
    TypeRegistry::instance()
        .component<NavMeshLink>("NavMeshLink")
        .field("endPoint", &NavMeshLink::endPoint)
        .field("width", &NavMeshLink::width)
        .field("bidirectional", &NavMeshLink::bidirectional);
}

}  // namespace eng
