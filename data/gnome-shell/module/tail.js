
export default class KeyvaneExtension extends Extension {
    enable() {
        this._service = new KeyvaneService();
    }

    disable() {
        this._service.destroy();
        this._service = null;
    }
}
