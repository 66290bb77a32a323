#pragma once

// What the pause dialog asks of the play screen.
class PauseLayerDelegate {
public:
    virtual void pauseLayerHomeAction() = 0;

protected:
    ~PauseLayerDelegate() = default;
};
