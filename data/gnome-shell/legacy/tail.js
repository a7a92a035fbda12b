
class KeyvaneExtension {
    enable() {
        this._service = new KeyvaneService();
    }

    disable() {
        this._service.destroy();
        this._service = null;
    }
}

function init() {
    return new KeyvaneExtension();
}
