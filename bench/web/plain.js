// The yardstick for the game's busiest frames: plain WebGL 1 drawing the same quads (textures of
// the same sizes, the same corners, tints and blends), in runs of one texture and blend a draw
// call, as directly as WebGL allows, on a canvas of its own in the game's page. bench/web/figures.py
// hands it each frame's list of the game (setup: not timed, its textures made once a size and
// drawn once there) and times frame() right after the game's own frame, so that the two draw the
// same quads, in turns.
'use strict';
window.plain = {
  init(width, height) {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const gl = canvas.getContext('webgl', { alpha: false, antialias: false, depth: false, stencil: false });
    const shader = (type, text) => {
      const s = gl.createShader(type);
      gl.shaderSource(s, text);
      gl.compileShader(s);
      return s;
    };
    const program = gl.createProgram();
    gl.attachShader(program, shader(gl.VERTEX_SHADER, `
      attribute vec2 a_pos; attribute vec2 a_uv; attribute vec4 a_tint;
      uniform vec2 u_size; varying vec2 v_uv; varying vec4 v_tint;
      void main() {
        gl_Position = vec4(a_pos.x / u_size.x * 2.0 - 1.0, 1.0 - a_pos.y / u_size.y * 2.0, 0.0, 1.0);
        v_uv = a_uv; v_tint = a_tint;
      }`));
    gl.attachShader(program, shader(gl.FRAGMENT_SHADER, `
      precision mediump float; uniform sampler2D u_image; varying vec2 v_uv; varying vec4 v_tint;
      void main() { gl_FragColor = texture2D(u_image, v_uv) * v_tint; }`));
    gl.linkProgram(program);
    gl.useProgram(program);
    gl.uniform2f(gl.getUniformLocation(program, 'u_size'), width, height);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, gl.createBuffer());
    const attribute = (name, size, offset) => {
      const at = gl.getAttribLocation(program, name);
      gl.enableVertexAttribArray(at);
      gl.vertexAttribPointer(at, size, gl.FLOAT, false, 32, offset);
    };
    attribute('a_pos', 2, 0);
    attribute('a_uv', 2, 8);
    attribute('a_tint', 4, 16);
    gl.enable(gl.BLEND);
    plain.gl = gl;
    plain.size = [width, height];
    plain.textures = new Map();  // by "w x h", made once
    plain.indexed = 0;           // quads the index buffer holds
  },

  texture(w, h) {
    const gl = plain.gl;
    const key = w + 'x' + h;
    if (!plain.textures.has(key)) {
      const t = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, t);
      const pixels = new Uint8Array(w * h * 4);
      for (let i = 0; i < pixels.length; i += 4) { pixels[i] = 200; pixels[i + 1] = 120; pixels[i + 2] = 160; pixels[i + 3] = (i / 4) % 255; }
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      plain.textures.set(key, t);
    }
    return plain.textures.get(key);
  },

  // Takes the game's list of one frame; returns its runs of one texture and blend.
  setup(list) {
    if (!plain.gl) plain.init(list.width, list.height);
    const gl = plain.gl;
    const textures = list.textures.map(([w, h]) => plain.texture(w, h));
    // x, y, u, v, r, g, b, a per vertex; four a quad.
    const quads = list.quads;
    const vertices = new Float32Array(quads.length * 4 * 8);
    quads.forEach((q, i) => {
      const [tex, sx, sy, sw, sh] = q;
      const [w, h] = list.textures[tex];
      const uv = [[sx / w, sy / h], [(sx + sw) / w, sy / h], [(sx + sw) / w, (sy + sh) / h], [sx / w, (sy + sh) / h]];
      for (let c = 0; c < 4; ++c) {
        vertices.set([q[5 + 2 * c], q[6 + 2 * c], uv[c][0], uv[c][1], q[13] / 255, q[14] / 255, q[15] / 255, q[16] / 255],
          (i * 4 + c) * 8);
      }
    });
    if (quads.length > plain.indexed) {
      const indices = new Uint16Array(quads.length * 6);
      for (let i = 0; i < quads.length; ++i) indices.set([4 * i, 4 * i + 1, 4 * i + 2, 4 * i, 4 * i + 2, 4 * i + 3], 6 * i);
      gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, indices, gl.STATIC_DRAW);
      plain.indexed = quads.length;
    }
    gl.bufferData(gl.ARRAY_BUFFER, vertices.byteLength, gl.STREAM_DRAW);
    // Runs of quads sharing a texture and a blend.
    const runs = [];
    quads.forEach((q, i) => {
      const last = runs[runs.length - 1];
      if (last && last.tex === q[0] && last.add === q[17]) last.count += 1;
      else runs.push({ tex: q[0], add: q[17], first: i, count: 1 });
    });
    plain.frame = () => {
      gl.viewport(0, 0, plain.size[0], plain.size[1]);
      gl.clearColor(0.97, 0.84, 0.9, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
      gl.bufferSubData(gl.ARRAY_BUFFER, 0, vertices);  // streamed anew each frame, as the game does
      for (const r of runs) {
        gl.bindTexture(gl.TEXTURE_2D, textures[r.tex]);
        if (r.add) gl.blendFunc(gl.SRC_ALPHA, gl.ONE); else gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
        gl.drawElements(gl.TRIANGLES, r.count * 6, gl.UNSIGNED_SHORT, r.first * 12);
      }
    };
    // Drawn once here, so that the timed frame finds its textures and buffers as the game's does.
    plain.frame();
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
    return runs.length;
  },
};
