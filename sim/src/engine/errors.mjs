// A rejection the hub reports to the caller as "HubException: <reason>"; anything else
// thrown by a hub method is reported without its text, as ASP.NET does.
export class HubError extends Error {
  constructor(reason) {
    super(reason);
    this.name = 'HubException';
  }
}
