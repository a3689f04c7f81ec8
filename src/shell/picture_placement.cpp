/*
 * Copies a picture's first text page to video memory; the destination needs kTextPageBytes bytes
 * of room from there.
 */
#include "shell/picture_placement.h"

#include "platform/move_bytes.h"
#include "resources/screen_image.h"

namespace vel3::shell {

void PutPicture(const resources::ScreenImage& picture, platform::VideoPointer destination) {
  platform::MoveBytes(resources::FirstTextPage(picture).data(), destination,
                      resources::kTextPageBytes);
}

}  // namespace vel3::shell
