/*
 * Registers the car, pose and animator components, whose headers hold all their code.
 */
#include "engine/content/ComponentRegistry.h"
#include "network/rpc/CarNetwork.h"
#include "network/rpc/ClientNetworkTransform.h"
#include "network/rpc/OwnerNetworkAnimator.h"

GRIYA_COMPONENT(CarNetwork);
GRIYA_COMPONENT(ClientNetworkTransform);
GRIYA_COMPONENT(OwnerNetworkAnimator);
