#pragma once

// Shared by the gallery's pictures of the item panel's foot: what keeps one
// picture's model, body and tray alive, and the QML that draws the tray.

#include "app/KitGallery.h"
#include "itempanel/ItemBody.h"
#include "itempanel/ThenTray.h"
#include "model/AppModel.h"
#include "model/ModelParts.h"

#include <QObject>
#include <memory>

// Keeps the model, the body and the view of one picture, and lets them go
// view first.
class GalleryTrayHolder final : public QObject {
  public:
    using QObject::QObject;
    ~GalleryTrayHolder() override {
        view.reset();
        body.reset();
        model.reset();
    }
    std::unique_ptr<brx::AppModel> model;
    std::unique_ptr<brx::windows::ItemBody> body;
    std::unique_ptr<brx::ThenTrayView> view;
};

// The tray's area, 720 wide, over the fixture property "view".
inline QString galleryThenAreaQml() {
    return galleryQml(R"(Item {
    id: root
    width: 720
    height: area.height
    property var view
    Environment.glassSea: view.glassSea
    ThenArea { id: area; width: root.width; view: root.view }
})");
}
