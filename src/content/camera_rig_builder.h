#pragma once

class CameraController;

/// Builds the real camera (tagged "MainCamera", with its brain and controller) and one virtual camera
/// per view of the game, framed for a portrait phone looking down on the shop floor.
CameraController& BuildCameraRig();
