// One batch of events to the collector (web/browser_uploads.cpp): no cookies go with it, the
// answer's body is never read, and the game hears the status (0: no answer, offline or refused
// or past the timeout).
Module.yoinkPostEvents = function (url, body, timeoutMs) {
  var abort = new AbortController();
  var timer = setTimeout(function () { abort.abort(); }, timeoutMs);
  fetch(url, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: body, credentials: 'omit',
               cache: 'no-store', signal: abort.signal })
    .then(function (r) { return r.status; }, function () { return 0; })
    .then(function (status) {
      clearTimeout(timer);
      Module.ccall('yoink_upload_answered', null, ['number'], [status]);
    });
};
