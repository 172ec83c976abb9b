#include "authoring/protocol/Builder.h"

#include "authoring/commands/CommandService.h"
#include "authoring/helpers/ConsistentPropertyService.h"
#include "authoring/protocol/Service.h"
#include "authoring/save/SaveService.h"
#include "authoring/services/AssetManager.h"
#include "authoring/services/CommunicationTaskService.h"
#include "authoring/services/GUIScreenServices.h"
#include "authoring/services/HandVisibilityService.h"
#include "authoring/services/InputServices.h"
#include "authoring/services/PlaceholderService.h"
#include "authoring/services/SelectionServices.h"
#include "authoring/services/WorkFlowService.h"

namespace Zemra::Zarar::Builder::Core {

// The services in the order in which they are made: placeholders, input, viewable input, player, focus,
// consistent properties, hand visibility, commands, recorder, saving, work flow, GUI screens, GUI page
// visibility, tags, communication tasks.
void Builder::CreateServices() {
    Add(_placeholderService);
    Add(_inputService);
    Add<Services::ViewableInputService>();
    Add<Services::PlayerService>();
    Add<Services::BuilderFocusService>();
    Add<Services::ConsistentPropertyService>();
    Add(_handVisibilityService);
    Add(_commandService);
    Add(_recorderService);
    Add(_saveService);
    SetProtected(SaveServiceProperty, _saveService);
    Add(_workFlowService);
    Add(_guiScreenService);
    Add(_guiPageVisibilityService);
    Add(_tagService);
    Add(_communicationTaskService);
}

void Builder::CreateAssetManager() {
    _assetManager = Make<Managers::AssetManager>(GetEngine());
}

} // namespace Zemra::Zarar::Builder::Core
