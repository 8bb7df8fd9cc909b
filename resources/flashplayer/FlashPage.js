// Starts the Flash player on the reader's movie page and tells the program
// how it went, through the channel object "flash", each call with the
// movie's number (the page's first movie is 1): moviePlayed(movie, width,
// height) once the movie runs, firstFrameDrawn(movie) once its first frame
// is on screen, movieFailed(movie) when the player cannot play it. The
// program keeps the page, with its compiled player, for the next movie:
// vsPlay(address, stretched, movie) shows another movie in it and vsStop()
// ends the one shown. Loaded before the player's own script, from the same
// folder.
(function () {
    'use strict';
    var folder = document.currentScript.src.replace(/[^/]*$/, '');

    window.RufflePlayer = window.RufflePlayer || {};
    window.RufflePlayer.config = {
        publicPath: folder,
        autoplay: 'on',
        unmuteOverlay: 'hidden',
        splashScreen: false,
        contextMenu: 'off',
        showSwfDownload: false,
        warnOnUnsupportedContent: false,
        // A gallery movie plays what it carries: no web, no links.
        allowNetworking: 'none',
        openUrlMode: 'deny',
        allowScriptAccess: false,
        upgradeToHttps: false,
        logLevel: 'error'
    };

    // The movies of the page's embed elements, also once the player has
    // taken their place.
    function movieUrls() {
        return Array.prototype.map.call(document.querySelectorAll('embed[src], ruffle-embed[src]'), function (e) {
            return new URL(e.getAttribute('src'), document.baseURI).href;
        });
    }
    function mayRead(url) {
        return url.indexOf(folder) === 0 || movieUrls().indexOf(url) >= 0;
    }
    // The engine refuses fetch() of file: addresses, and the player fetches
    // its WebAssembly and the movie so. Those are read with XMLHttpRequest,
    // which local pages may use on local files; nothing else is fetched.
    window.fetch = function (input) {
        var url = new URL(input instanceof Request ? input.url : String(input), document.baseURI).href;
        if (url.indexOf('file:') !== 0 || !mayRead(url))
            return Promise.reject(new TypeError('Not a file of this page: ' + url));
        return new Promise(function (resolve, reject) {
            var request = new XMLHttpRequest();
            request.open('GET', url);
            request.responseType = 'arraybuffer';
            request.onload = function () {
                var type = /\.wasm$/.test(url) ? 'application/wasm' :
                    /\.js$/.test(url) ? 'text/javascript' : 'application/x-shockwave-flash';
                resolve(new Response(request.response, { status: 200, headers: { 'Content-Type': type } }));
            };
            request.onerror = function () { reject(new TypeError('Cannot read ' + url)); };
            request.send();
        });
    };

    var bridge = null;
    var pending = [];
    var movie = 1;
    var told = false;
    var framed = false;
    function call(name, args) {
        args = [movie].concat(args);
        if (bridge)
            bridge[name].apply(bridge, args);
        else
            pending.push([name, args]);
    }
    function tell(name, args) {
        if (told || !movie)
            return;
        told = true;
        call(name, args);
    }
    function failed(why) {
        console.error('The movie cannot be played: ' + why);
        tell('movieFailed', []);
    }
    // The player starts the movie's first frame one frame's time after it
    // has the movie (it draws a blank stage meanwhile) and draws it on the
    // next animation frame; the one after that has it on screen.
    function whenDrawn(frameRate) {
        var number = movie;
        var wait = frameRate > 0 ? Math.min(1000 / frameRate, 2000) : 0;
        setTimeout(function () {
            requestAnimationFrame(function () {
                requestAnimationFrame(function () {
                    if (number !== movie || framed)
                        return;
                    framed = true;
                    call('firstFrameDrawn', []);
                });
            });
        }, wait);
    }

    function watch(player) {
        // A player taken out of the page speaks no more for the page.
        var number = movie;
        var stretched = /100%/.test(player.getAttribute('style') || '') || player.getAttribute('width') === '100%';
        // The page is as large as what it holds, so that what the program
        // measures is the movie and not the window.
        document.body.style.margin = '0';
        document.body.style.display = 'inline-block';
        player.style.verticalAlign = 'top';
        if (stretched) {
            // Fills the page without adding to its measured size, so the
            // page can shrink with its window.
            player.style.position = 'fixed';
            player.style.left = player.style.top = '0';
            player.style.width = player.style.height = '100%';
        } else {
            // No size until the movie gives its own.
            player.style.width = player.style.height = '0';
        }
        player.addEventListener('loadedmetadata', function () {
            if (number !== movie)
                return;
            var m = player.metadata || {};
            if (!(m.width > 0 && m.height > 0))
                return failed('it has no size');
            if (!stretched) {
                player.style.width = m.width + 'px';
                player.style.height = m.height + 'px';
            }
            tell('moviePlayed', [Math.round(m.width), Math.round(m.height)]);
            whenDrawn(m.frameRate);
        });
        // The player replaces its content with a panel of its own when it
        // gives up; the page says so in its own words instead.
        new MutationObserver(function () {
            var panic = player.shadowRoot && player.shadowRoot.getElementById('panic');
            if (panic && number === movie)
                failed('the player gave up: ' + panic.textContent.slice(0, 300));
        }).observe(player.shadowRoot || player, { childList: true, subtree: true });
    }

    function findPlayer() {
        var player = document.querySelector('ruffle-embed, ruffle-object');
        if (player && !player.vsWatched) {
            player.vsWatched = true;
            watch(player);
        }
        return player;
    }

    // Watches the player that takes the page's embed element.
    function awaitPlayer() {
        if (!window.RufflePlayer || typeof window.RufflePlayer.newest !== 'function')
            return failed('there is no player');
        if (!findPlayer()) {
            var observer = new MutationObserver(function () {
                if (findPlayer())
                    observer.disconnect();
            });
            observer.observe(document.body, { childList: true, subtree: true });
        }
    }

    window.addEventListener('DOMContentLoaded', function () {
        if (typeof qt !== 'undefined' && qt.webChannelTransport && typeof QWebChannel !== 'undefined') {
            new QWebChannel(qt.webChannelTransport, function (channel) {
                bridge = channel.objects.flash || null;
                if (bridge)
                    pending.splice(0).forEach(function (entry) { bridge[entry[0]].apply(bridge, entry[1]); });
            });
        }
        awaitPlayer();
    });

    // Taking the player out of the page ends its movie, sound and all.
    window.vsStop = function () {
        movie = 0;
        pending = [];
        while (document.body.firstChild)
            document.body.removeChild(document.body.firstChild);
    };
    window.vsPlay = function (url, stretched, number) {
        window.vsStop();
        movie = number;
        told = framed = false;
        var embed = document.createElement('embed');
        embed.setAttribute('src', url);
        if (stretched)
            embed.setAttribute('style', 'width:100%;height:100%');
        var holder = document.createElement('object');
        holder.appendChild(embed);
        document.body.appendChild(holder);
        awaitPlayer();
        // The player takes new embed elements at once; one left alone will
        // never play.
        setTimeout(function () {
            if (movie === number && !findPlayer())
                failed('the player took no movie');
        }, 0);
    };
    window.addEventListener('load', function () {
        // The player takes over embed elements as the page loads; one left
        // alone when the page is complete will never play.
        setTimeout(function () {
            if (!findPlayer())
                failed('the player took no movie');
        }, 0);
    });
})();
