/*
 * Builds the design node of a super button from its place, size and caption, with its face fetched
 * from the content set.
 */
#include "exercisekit/faces.h"

#include "content/content.h"

namespace exercisekit {

ui::DesignNode faceButton(ui::Text name, int left, int top, int width, int height, ui::Text caption,
                          const char* face) {
    ui::DesignNode node(ui::Kind::SuperButton, std::move(name), left, top, width, height);
    node.caption(std::move(caption)).picture(content::buttonFace(face));
    return node;
}

}  // namespace exercisekit
